#include "app/Bot.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "level/FadeManager.h"
#include "level/GX_LevelInfo.h"
#include "menus/UiManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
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

// The menu buttons the bot taps, by object name.
constexpr std::string_view kPlayButton = "PlayButton";
constexpr std::string_view kClaimCoinsButton = "ClaimButton";
constexpr std::string_view kClaimGunButton = "ClaimGunButton";
constexpr std::string_view kRetryButton = "RetryButton";
constexpr std::string_view kSkipLevelButton = "SkipLevelButton";
// A tap holds the finger down this many frames.
constexpr int kTapFrames = 2;
// The screen counts as uncovered below this fade alpha.
constexpr float kClearFade = 0.02f;
// A settled button has moved less than this many pixels.
constexpr float kStillPixels = 2.0f;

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
    // A point under a HUD button would press it (pause) instead of firing.
    if (EventSystem::isPointerOverUI(Vec2(p.x, p.y))) return false;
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

Button* Bot::tappable(std::string_view name, Vec2& screen) {
    findObjectsOfType(buttons_);
    for (Button* b : buttons_) {
        if (b->gameObject()->name != name || !b->isInteractable()) continue;
        const auto* rt = b->gameObject()->getComponent<RectTransform>();
        UiRect r;
        if (!rt || !EventSystem::screenRectOf(*rt, r)) continue;
        const Vec2 c = r.center();
        if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) || c.y > static_cast<float>(Screen::height()))
            continue;
        // What a finger there would touch first must be this button (or its label).
        Graphic* hit = EventSystem::raycast(c);
        bool reaches = false;
        for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == b->transform()) reaches = true;
        if (!reaches) continue;
        screen = c;
        return b;
    }
    return nullptr;
}

void Bot::press(bool down, Vec2 at) {
    if (finger && finger(down, at)) return;
    Input::setPointer(down, at);
}

bool Bot::playMenus(float dt) {
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (tapFrames_ > 0) {
        if (--tapFrames_ == 0) press(false, candidateAt_);
        return true;
    }
    // Nothing is tapped while a fade covers the screen.
    if (const FadeManager* fade = FadeManager::instance.get())
        if (const Graphic* image = fade->FadeUI.get(); image && image->color.a > kClearFade) {
            candidate_.reset();
            return false;
        }
    UiManager* menu = UiManager::instance.get();
    const int level = GX_LevelInfo::instance ? GX_LevelInfo::instance->levelIndex : 0;
    if (menu && menu->FinishGame && menu->finishCode == UiManager::kLost && lostScene_ != Ref<Object>(menu)) {
        lostScene_ = Ref<Object>(menu);
        ++losses_[level];
    }
    std::string_view wanted[2];
    int count = 0;
    wanted[count++] = kPlayButton;
    if (!idle) {
        if (menu && menu->FinishGame && menu->finishCode == UiManager::kLost)
            wanted[count++] = losses_[level] > retriesPerLevel ? kSkipLevelButton : kRetryButton;
        else
            wanted[count++] = menu && menu->FinishGame ? kClaimGunButton : kClaimCoinsButton;
    }
    Button* found = nullptr;
    Vec2 at(0);
    for (int i = 0; i < count && !found; ++i) found = tappable(wanted[i], at);
    // The win panel's claim is looked for too once the gun offer is not up.
    if (!found && !idle && menu && menu->FinishGame && menu->finishCode == UiManager::kWon)
        found = tappable(kClaimCoinsButton, at);
    if (!found) {
        candidate_.reset();
        return false;
    }
    if (candidate_ != Ref<Button>(found) || glm::length(at - candidateAt_) > kStillPixels) {
        candidate_ = found;
        candidateAt_ = at;
        candidateFor_ = 0;
        return true;
    }
    candidateFor_ += dt;
    if (candidateFor_ < settleSeconds || cooldown_ > 0) return true;
    if (holding_) {
        press(false, Input::mousePosition());
        holding_ = false;
        return true;
    }
    press(true, at);
    log::debug("bot: taps {} at {}, {}", found->gameObject()->name, at.x, at.y);
    tapFrames_ = kTapFrames;
    cooldown_ = settleSeconds;
    candidate_.reset();
    return true;
}

void Bot::beforeFrame(float dt) {
    sinceChoice_ += dt;
    if (playMenus(dt)) return;
    if (idle) return;
    aimAndFire();
}

void Bot::aimAndFire() {
    const GameManager* gm = GameManager::instance.get();
    const bool playing = gm && gm->startGame && !gm->loseGame && !gm->pause;
    if (!playing) {
        if (holding_) press(false, Input::mousePosition());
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
            press(false, Input::mousePosition());
            holding_ = false;
            releaseFrames_ = 1;
            return;
        }
    }
    Vec2 screen;
    if (part_ && aimPoint(part_->position(), screen)) {
        press(true, screen);
        holding_ = true;
    } else if (holding_) {
        press(false, Input::mousePosition());
        holding_ = false;
    }
}

} // namespace rr
