#include "app/Bot.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/window/Screen.h"
#include "services/GameConstants.h"
#include "weapon/GunMovement.h"
#include "weapon/RopeGun.h"

#include <limits>

namespace rr {

namespace {
// The parts the bot aims at, best first: the head ends a character soonest, the body next; the
// root launches it.
constexpr Part kPreferredParts[] = {Part::Head, Part::Body, Part::Root};

RopeGun* activeGun() {
    GunMovement* rig = GunMovement::instance.get();
    if (!rig || !rig->gameObject()->activeInHierarchy()) return nullptr;
    return rig->gameObject()->getComponentInChildren<RopeGun>(false);
}
} // namespace

bool Bot::aimPoint(const Vec3& target, Vec2& screen) const {
    Camera* cam = Camera::main();
    RopeGun* gun = activeGun();
    if (!cam || !gun) return false;
    // The gun turns its forward axis toward the world point kAimDepth in front of the camera
    // under the pointer; find that point on the line from the gun to the target.
    const Vec3 gunPos = gun->transform()->position();
    const Vec3 camPos = cam->transform()->position();
    const Vec3 camFwd = cam->transform()->forward();
    const Vec3 dir = math::normalized(target - gunPos);
    const float along = glm::dot(dir, camFwd);
    if (along < 0.05f) return false; // behind or beside the camera
    const float s = (kAimDepth - glm::dot(gunPos - camPos, camFwd)) / along;
    const Vec3 aim = gunPos + dir * s;
    const Vec3 p = cam->worldToScreenPoint(aim);
    if (p.z <= 0) return false;
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width()) || p.y > static_cast<float>(Screen::height()))
        return false;
    screen = Vec2(p.x, p.y);
    return true;
}

Transform* Bot::chooseTarget() {
    GunMovement* rig = GunMovement::instance.get();
    if (!rig) return nullptr;
    const Vec3 from = rig->transform()->position();
    Enemy* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    findObjectsOfType(enemies_);
    for (Enemy* e : enemies_) {
        if (e->dead || e->isHostage || e->gameObject()->layer == kHiddenEnemyLayer) continue;
        RigidBody* body = partEntry(e->rb, Part::Body);
        if (!body) continue;
        const float d = math::distance(from, body->transform()->position());
        if (d > maxRange) continue;
        // Nearest threat first: the distance to the rig, with enemies of the stop the rig waits
        // at (or heads for) counting as nearer.
        float score = d;
        if (e->PositionIndex == rig->i - 1 || e->PositionIndex == rig->i) score -= 8.0f;
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    enemy_ = best;
    part_.reset();
    if (!best) return nullptr;
    for (Part p : kPreferredParts) {
        RigidBody* b = partEntry(best->rb, p);
        Vec2 screen;
        if (b && aimPoint(b->transform()->position(), screen)) {
            part_ = b->transform();
            break;
        }
    }
    return part_.get();
}

void Bot::beforeFrame(float dt) {
    sinceChoice_ += dt;
    const GameManager* gm = GameManager::instance.get();
    const bool playing = gm && gm->startGame && !gm->loseGame && !gm->pause;
    if (!playing) {
        if (holding_) Input::setPointer(false, Input::mousePosition());
        holding_ = false;
        return;
    }
    if (releaseFrames_ > 0) {
        --releaseFrames_;
        return;
    }
    const bool targetGone = !enemy_ || enemy_->dead || !part_;
    if (targetGone || sinceChoice_ >= retargetSeconds) {
        Ref<Enemy> previous = enemy_;
        chooseTarget();
        sinceChoice_ = 0;
        // A new target: lift the finger for a frame, as a player would when switching.
        if (holding_ && enemy_ != previous) {
            Input::setPointer(false, Input::mousePosition());
            holding_ = false;
            releaseFrames_ = 1;
            return;
        }
    }
    Vec2 screen;
    if (part_ && aimPoint(part_->position(), screen)) {
        Input::setPointer(true, screen);
        holding_ = true;
    } else if (holding_) {
        Input::setPointer(false, Input::mousePosition());
        holding_ = false;
    }
}

} // namespace rr
