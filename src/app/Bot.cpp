#include "app/Bot.h"
#include "app/TapTarget.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "enemies/GX_Hostage.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "level/FadeManager.h"
#include "level/GX_LevelInfo.h"
#include "level/TutorialManager.h"
#include "menus/GX_HUD.h"
#include "menus/UiManager.h"
#include "props/Barrel.h"
#include "props/GX_Baloon.h"
#include "props/GX_Chandelier.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/window/Screen.h"
#include "props/GX_Wall.h"
#include "services/GameConstants.h"
#include "weapon/GX_SuperPowerData.h"
#include "weapon/GunMovement.h"
#include "weapon/PlayerManager.h"
#include "weapon/RopeGun.h"

#include <algorithm>
#include <limits>

namespace rr {

namespace {
// The parts the bot aims at, best first: the head ends a character soonest, the body next; the
// root launches it.
constexpr Part kPreferredParts[] = {Part::Head, Part::Body, Part::Root};
constexpr Part kAgainstWallParts[] = {Part::Body, Part::Root, Part::Head};

// What a player aims at with --bot-touch: the middle of the body, the head when the body is
// off the screen.
constexpr Part kTouchedParts[] = {Part::Body, Part::Head};

// The menu buttons the bot taps, by object name.
constexpr std::string_view kPlayButton = "PlayButton";
constexpr std::string_view kClaimCoinsButton = "ClaimButton";
constexpr std::string_view kClaimGunButton = "ClaimGunButton";
constexpr std::string_view kRetryButton = "RetryButton";
constexpr std::string_view kSkipLevelButton = "SkipLevelButton";
// Panels that pop up over the menus: the random item panel's pick, the gift panel's claim.
constexpr std::string_view kPickButton = "PickButton";
constexpr std::string_view kClaimGiftButton = "ClaimGiftButton";
constexpr std::string_view kSuperPowerButton = "SuperPowerButton";
// The start-up question about play statistics: the bot keeps them off.
constexpr std::string_view kTrackingNoButton = "TrackingNoButton";
// The bar's points when it is full.
constexpr int kFullBar = 20;
// Fallen enemies this close to a halting wall are pinned to it; the shot goes this far above
// the part so that it strikes the wall, not the body, and the nail's reach takes the part.
constexpr float kPinReach = 1.2f;
constexpr float kPinAbove = 0.45f;
// Standing enemies this close in front of a wall are shoved into it.
constexpr float kShoveReach = 3.0f;
// A tap holds the finger down this many frames.
constexpr int kTapFrames = 2;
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
    if (!cam || !activeGun()) return false;
    // The gun aims at the scene point under the pointer, so the point to hold is where the
    // target is drawn.
    const Vec3 p = cam->worldToScreenPoint(target);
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
    prop_.reset();
    if (!rig) return nullptr;
    if (chooseCrowdProp()) return part_.get();
    const Vec3 from = rig->transform()->position();
    ranked_.clear();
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
        ranked_.emplace_back(score, e);
    }
    // Stable: equal scores keep the scene's order, so runs stay reproducible.
    std::stable_sort(ranked_.begin(), ranked_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    enemy_.reset();
    part_.reset();
    if (ranked_.empty()) {
        chooseBalloon();
        return part_.get();
    }
    // In play the nearest threat is waited for while it cannot be shot (off the screen's edge,
    // behind a hostage): the rig turns and it comes into view. A tutorial hint stops the clock,
    // and with it the camera, perhaps mid-turn (long frames, a narrow phone screen): nothing
    // moves until a shot ends the hint, so the nearest one that can be shot is taken instead.
    const TutorialManager* tutorial = TutorialManager::instance.get();
    const std::size_t candidates = tutorial && tutorial->isInTutorial ? ranked_.size() : 1;
    for (std::size_t i = 0; i < candidates; ++i) {
        Enemy* e = ranked_[i].second;
        // An enemy in front of a standing wall is shot in the body: the push drives it back
        // against the wall, where it falls and can be nailed.
        const Part* order = againstWall(e) ? kAgainstWallParts : kPreferredParts;
        for (int k = 0; k < 3; ++k) {
            RigidBody* b = partEntry(e->rb, order[k]);
            Vec2 screen;
            if (b && aimPoint(b->transform()->position(), screen) && !hostageInLineOfFire(b->transform()->position())) {
                enemy_ = e;
                part_ = b->transform();
                return part_.get();
            }
        }
    }
    // Nobody can be shot from here: the nearest is kept, and the next choice looks again.
    enemy_ = ranked_.front().second;
    return nullptr;
}

Transform* Bot::chooseOnScreen() {
    Camera* cam = Camera::main();
    enemy_.reset();
    part_.reset();
    prop_.reset(); // a person aims at the characters, not at what might hurt them
    if (!cam) return nullptr;
    const Vec3 eye = cam->transform()->position();
    Enemy* best = nullptr;
    RigidBody* bestPart = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    findObjectsOfType(enemies_);
    for (Enemy* e : enemies_) {
        // What a player sees: a standing character drawn on the screen (not hidden, not down).
        if (e->dead || e->isHostage || e->gameObject()->layer == kHiddenEnemyLayer) continue;
        for (Part p : kTouchedParts) {
            RigidBody* b = partEntry(e->rb, p);
            Vec2 screen;
            if (!b || !aimPoint(b->transform()->position(), screen)) continue;
            const float d = math::distance(eye, b->transform()->position());
            if (d < bestDistance) {
                bestDistance = d;
                best = e;
                bestPart = b;
            }
            break;
        }
    }
    if (!best) return nullptr;
    enemy_ = best;
    part_ = bestPart->transform();
    return part_.get();
}

// ---------------------------------------------------------------------------------------------
// Props and hostages

namespace {
// Enemies within this reach of a pro barrel die in its blast; within this horizontal reach of a
// chandelier, under its fall.
constexpr float kBarrelCrowdReach = 6.0f;
constexpr float kChandelierCrowdReach = 1.6f;
// A crowd worth a prop's shot.
constexpr int kCrowd = 2;
// Balloons further than this are left alone.
constexpr float kBalloonRange = 30.0f;
// The line of fire checked for hostages: half a projectile's width (with a margin) to each side,
// and how far past the target.
constexpr float kShotHalfWidth = 0.3f;
constexpr float kShotOvershoot = 30.0f;
} // namespace

int Bot::crowdAround(const Vec3& at, float reach, bool flat) {
    findObjectsOfType(crowd_);
    int n = 0;
    for (Enemy* e : crowd_) {
        if (e->dead || e->isHostage || e->gameObject()->layer == kHiddenEnemyLayer) continue;
        RigidBody* body = partEntry(e->rb, Part::Body);
        if (!body) continue;
        Vec3 d = body->transform()->position() - at;
        if (flat) d.y = 0;
        if (glm::length(d) <= reach) ++n;
    }
    return n;
}

bool Bot::chooseCrowdProp() {
    GunMovement* rig = GunMovement::instance.get();
    if (!rig) return false;
    const Vec3 from = rig->transform()->position();
    Component* best = nullptr;
    Transform* aimAt = nullptr;
    int bestCrowd = kCrowd - 1;
    auto consider = [&](Component* prop, Transform* at, int crowd) {
        Vec2 screen;
        if (crowd <= bestCrowd || math::distance(from, at->position()) > maxRange) return;
        if (!aimPoint(at->position(), screen) || hostageInLineOfFire(at->position())) return;
        best = prop;
        aimAt = at;
        bestCrowd = crowd;
    };
    findObjectsOfType(barrels_);
    for (Barrel* b : barrels_)
        if (b->Pro && !b->exploded) consider(b, b->transform(), crowdAround(b->transform()->position(), kBarrelCrowdReach, false));
    findObjectsOfType(chandeliers_);
    for (GX_Chandelier* c : chandeliers_)
        if (c->joint) consider(c, c->transform(), crowdAround(c->transform()->position(), kChandelierCrowdReach, true));
    if (!best) return false;
    enemy_.reset();
    prop_ = best;
    part_ = aimAt;
    return true;
}

bool Bot::chooseBalloon() {
    GunMovement* rig = GunMovement::instance.get();
    if (!rig) return false;
    const Vec3 from = rig->transform()->position();
    GX_Baloon* best = nullptr;
    float bestDistance = kBalloonRange;
    findObjectsOfType(balloons_);
    for (GX_Baloon* b : balloons_) {
        Vec2 screen;
        const float d = math::distance(from, b->transform()->position());
        if (b->isExplode || d > bestDistance) continue;
        if (!aimPoint(b->transform()->position(), screen) || hostageInLineOfFire(b->transform()->position())) continue;
        best = b;
        bestDistance = d;
    }
    if (!best) return false;
    prop_ = best;
    part_ = best->transform();
    return true;
}

bool Bot::propTargetLive() const {
    if (!prop_ || !part_ || !prop_->gameObject()->activeInHierarchy()) return false;
    if (auto* b = dynamic_cast<Barrel*>(prop_.get())) return !b->exploded;
    if (auto* c = dynamic_cast<GX_Chandelier*>(prop_.get())) return static_cast<bool>(c->joint);
    if (auto* b = dynamic_cast<GX_Baloon*>(prop_.get())) return !b->isExplode;
    return false;
}

bool Bot::hostageInLineOfFire(const Vec3& target) const {
    RopeGun* gun = activeGun();
    if (!gun) return false;
    const Vec3 from = gun->transform()->position();
    const Vec3 to = target - from;
    const float length = glm::length(to);
    if (length <= 0) return false;
    // Well past the target too: a shot that misses (the target moved) flies on. The projectile
    // is not a point, so rays a projectile's width to each side are checked as well.
    const Vec3 dir = to / length;
    const Vec3 side = math::normalized(glm::cross(dir, Vec3(0, 1, 0))) * kShotHalfWidth;
    const Vec3 up = Vec3(0, kShotHalfWidth, 0);
    for (const Vec3& offset : {Vec3(0), side, -side, up, -up})
        for (const RaycastHit& hit : Physics::raycastAll(from + offset, dir, length + kShotOvershoot)) {
            if (!hit.collider) continue;
            const GameObject* go = hit.collider->gameObject();
            if (go->getComponentInParent<GX_Hostage>()) return true;
            if (const Enemy* e = go->getComponentInParent<Enemy>(); e && e->isHostage) return true;
        }
    return false;
}

bool Bot::touchWhereTheHintAsks() {
    const TutorialManager* tutorial = TutorialManager::instance.get();
    if (!tutorial || !tutorial->isInTutorial) return false;
    // A hint that waits for a shot with nobody in sight: a person taps the screen as it says,
    // in the middle, where nothing of the HUD is.
    const Vec2 middle(0.5f * static_cast<float>(Screen::width()), 0.55f * static_cast<float>(Screen::height()));
    if (EventSystem::isPointerOverUI(middle)) return false;
    if (!holding_) log::debug("bot: nobody to shoot under the hint; the finger goes down mid-screen");
    press(true, middle);
    holding_ = true;
    return true;
}

Button* Bot::tappable(std::string_view name, Vec2& screen) {
    findObjectsOfType(buttons_);
    for (Button* b : buttons_)
        if (b->gameObject()->name == name && tapPointOf(*b, screen)) return b;
    return nullptr;
}

void Bot::press(bool down, Vec2 at) {
    if (finger && finger(down, at)) return;
    Input::setPointer(down, at);
}

bool Bot::playMenus(float dt) {
    // Nothing is tapped while a fade covers the screen.
    if (!screenUncovered()) {
        candidate_.reset();
        return false;
    }
    UiManager* menu = UiManager::instance.get();
    const int level = GX_LevelInfo::instance ? GX_LevelInfo::instance->levelIndex : 0;
    if (menu && menu->FinishGame && menu->finishCode == UiManager::kLost && lostScene_ != Ref<Object>(menu)) {
        lostScene_ = Ref<Object>(menu);
        ++losses_[level];
    }
    std::string_view wanted[5];
    int count = 0;
    wanted[count++] = kTrackingNoButton;
    // Only reachable while their panel covers the screen, so they come first.
    if (!idle) {
        wanted[count++] = kPickButton;
        wanted[count++] = kClaimGiftButton;
    }
    wanted[count++] = kPlayButton;
    const bool onlyPlay = idle || holdAt.has_value();
    if (!onlyPlay) {
        if (menu && menu->FinishGame && menu->finishCode == UiManager::kLost)
            wanted[count++] = losses_[level] > retriesPerLevel ? kSkipLevelButton : kRetryButton;
        else
            wanted[count++] = menu && menu->FinishGame ? kClaimGunButton : kClaimCoinsButton;
    }
    Button* found = nullptr;
    Vec2 at(0);
    for (int i = 0; i < count && !found; ++i) found = tappable(wanted[i], at);
    // The win panel's claim is looked for too once the gun offer is not up.
    if (!found && !onlyPlay && menu && menu->FinishGame && menu->finishCode == UiManager::kWon)
        found = tappable(kClaimCoinsButton, at);
    if (!found) {
        candidate_.reset();
        return false;
    }
    return tapWhenSettled(found, at, dt);
}

bool Bot::tapWhenSettled(Button* found, const Vec2& at, float dt) {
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

// ---------------------------------------------------------------------------------------------
// The tutorial: a step holds the game with a hint. The bot lifts its finger and reads the hint
// for a moment, as a new player would, then does what it asks: taps the super power button when
// the HUD's hint rings it, and otherwise fires (which aiming at its target does).

bool Bot::superPowerHintShown() const {
    const GX_HUD* hud = findObjectOfType<GX_HUD>();
    const GameObject* hint = hud ? hud->toturial.get() : nullptr;
    return hint && hint->activeInHierarchy();
}

bool Bot::stepAhead() {
    const GunMovement* rig = GunMovement::instance.get();
    if (!rig || !rig->move) return false;
    findObjectsOfType(steps_);
    const Vec3 at = rig->transform()->position();
    for (const TutorialObj* step : steps_)
        if (step->collider && TutorialManager::Check(step->tutorialIndex) &&
            math::distance(at, step->transform()->position()) < waitForHintDistance)
            return true;
    return false;
}

bool Bot::playTutorial(float dt) {
    const TutorialManager* tutorial = TutorialManager::instance.get();
    if (!tutorial) return false;
    if (!tutorial->isInTutorial) {
        hintFor_ = 0;
        // Nearing a step not yet learnt, a new player holds fire until the hint says to.
        if (!stepAhead()) return false;
        if (holding_) {
            press(false, Input::mousePosition());
            holding_ = false;
        }
        return true;
    }
    if (hintFor_ == 0) log::debug("bot: reads the hint of tutorial step {}",
                                  tutorial->activeTutorial ? tutorial->activeTutorial->tutorialIndex : -1);
    hintFor_ += dt;
    if (hintFor_ < readHintSeconds) {
        if (holding_) {
            press(false, Input::mousePosition());
            holding_ = false;
        }
        return true;
    }
    if (!superPowerHintShown()) return false;
    Vec2 at(0);
    if (Button* button = tappable(kSuperPowerButton, at)) return tapWhenSettled(button, at, dt);
    candidate_.reset();
    return true;
}

void Bot::beforeFrame(float dt) {
    sinceChoice_ += dt;
    frameSeconds_ = dt;
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    if (tapFrames_ > 0) {
        if (--tapFrames_ == 0) press(false, candidateAt_);
        return;
    }
    if (!idle && playTutorial(dt)) return;
    if (playMenus(dt)) return;
    if (holdAt) {
        holdStill();
        return;
    }
    if (idle) return;
    if (tapSuperPowerWhenFull()) return;
    aimAndFire();
}

void Bot::holdStill() {
    const GameManager* gm = GameManager::instance.get();
    const bool playing = gm && gm->startGame && !gm->loseGame && !gm->pause;
    if (playing && !holding_) {
        press(true, *holdAt);
        holding_ = true;
    } else if (!playing && holding_) {
        press(false, *holdAt);
        holding_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Walls

GX_Wall* Bot::haltingWall() {
    GunMovement* rig = GunMovement::instance.get();
    if (!rig) return nullptr;
    findObjectsOfType(walls_);
    for (GX_Wall* w : walls_)
        if (w->active && w->cameraFocused) return w;
    return nullptr;
}

bool Bot::againstWall(Enemy* e) {
    RigidBody* body = partEntry(e->rb, Part::Body);
    if (!body) return false;
    const Vec3 at = body->transform()->position();
    findObjectsOfType(walls_);
    for (GX_Wall* w : walls_) {
        if (!w->active) continue;
        Transform* wt = w->transform();
        const float off = glm::dot(at - wt->position(), wt->forward());
        // In front of the wall (toward the rig, -forward) and across its width.
        if (off < 0 && off > -kShoveReach && math::distance(at - wt->forward() * off, wt->position()) < 3.0f) return true;
    }
    return false;
}

bool Bot::wallAimPoint(GX_Wall* wall, Vec3& target) {
    Transform* wt = wall->transform();
    // The wall's face toward the rig: its plane through the wall's centre is close enough.
    const Vec3 normal = wt->forward();
    Vec2 screen;
    findObjectsOfType(enemies_);
    for (Enemy* e : enemies_) {
        if (!e->dead || e->isNailedToWall) continue;
        RigidBody* body = partEntry(e->rb, Part::Body);
        if (!body) continue;
        const Vec3 at = body->transform()->position();
        const float off = glm::dot(at - wt->position(), normal);
        const Vec3 onWall = at - normal * off;
        if (std::abs(off) > kPinReach || math::distance(onWall, wt->position()) > 3.0f) continue;
        const Vec3 aim = onWall + Vec3(0, kPinAbove, 0);
        if (aimPoint(aim, screen)) {
            target = aim;
            return true;
        }
    }
    target = wt->position();
    return aimPoint(target, screen);
}

// ---------------------------------------------------------------------------------------------
// Super powers

bool Bot::tapSuperPowerWhenFull() {
    if (powerTapFrames_ > 0) {
        // Down for the tap's frames, then up on the last one.
        --powerTapFrames_;
        press(powerTapFrames_ > 0, powerTapAt_);
        return true;
    }
    const GameManager* gm = GameManager::instance.get();
    const PlayerManager* loadout = PlayerManager::Instance.get();
    if (!gm || !gm->startGame || gm->loseGame || gm->pause || !loadout || loadout->anySuperPowerActivated) return false;
    const GX_SuperPowerData* data = gm->_SuperPowerData.get();
    if (!data || data->powerLeft < kFullBar) return false;
    // The button lights (pulses) when the bar fills and goes still once pressed: a level without
    // a power keeps its bar full, and one tap is all a player gives it.
    if (!tween::isTweening(tween_id::SuperPowerButtonPulse)) return false;
    Vec2 at;
    if (!tappable(kSuperPowerButton, at)) return false;
    // Lift the aiming finger first, as a player would before reaching for the button.
    if (holding_) {
        press(false, Input::mousePosition());
        holding_ = false;
        return true;
    }
    log::info("bot: presses the super power button");
    powerTapAt_ = at;
    press(true, at);
    powerTapFrames_ = kTapFrames;
    return true;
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
    if (GX_Wall* wall = haltingWall()) {
        Vec3 target;
        Vec2 screen;
        enemy_.reset();
        part_.reset();
        prop_.reset();
        if (wallAimPoint(wall, target) && aimPoint(target, screen)) {
            press(true, screen);
            holding_ = true;
        } else if (holding_) {
            press(false, Input::mousePosition());
            holding_ = false;
        }
        return;
    }
    if (!skill_.best()) noticeShots();
    const bool targetGone = prop_ ? !propTargetLive() : (!enemy_ || enemy_->dead || !part_);
    if (targetGone || sinceChoice_ >= skill_.retargetSeconds(retargetSeconds)) {
        Ref<Enemy> previous = enemy_;
        Ref<Component> previousProp = prop_;
        if (touch) chooseOnScreen();
        else chooseTarget();
        sinceChoice_ = 0;
        // A new target is taken in, then missed at first; a kept one goes on being corrected.
        if (enemy_ != previous || prop_ != previousProp) {
            reactionLeft_ = skill_.reactionSeconds();
            skill_.firstShotError();
        }
        // A new target: lift the finger for a frame, as a player would when switching.
        if (holding_ && (enemy_ != previous || prop_ != previousProp)) {
            press(false, Input::mousePosition());
            holding_ = false;
            releaseFrames_ = 1;
            return;
        }
    }
    // Still taking in the new target: the finger stays up.
    if (reactionLeft_ > 0) {
        reactionLeft_ -= frameSeconds_;
        if (holding_) press(false, Input::mousePosition());
        holding_ = false;
        return;
    }
    Vec2 screen;
    // A hint that waits for a shot while nobody is left to shoot (the shot fired on the way in
    // struck home as the step began): the finger goes down where the hint asks.
    if (!part_ && touchWhereTheHintAsks()) return;
    // Never fire while a hostage stands in the way; the next choice looks for a clear shot.
    const Vec3 aimed = part_ ? aimedAt(part_->position()) : Vec3(0);
    if (part_ && aimPoint(aimed, screen) && !hostageInLineOfFire(aimed)) {
        press(true, screen);
        holding_ = true;
    } else if (holding_) {
        press(false, Input::mousePosition());
        holding_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The weaker bot

void Bot::noticeShots() {
    const RopeGun* gun = activeGun();
    if (!gun) return;
    // A new gun (a new level, a claimed one) counts from nought again.
    if (gun->shotCount < shotsSeen_) shotsSeen_ = 0;
    for (; shotsSeen_ < gun->shotCount; ++shotsSeen_) skill_.afterShot();
}

Vec3 Bot::aimedAt(const Vec3& part) const {
    if (skill_.best()) return part;
    const Camera* cam = Camera::main();
    return cam ? skill_.aimedPoint(part, cam->transform()->position()) : part;
}

} // namespace rr
