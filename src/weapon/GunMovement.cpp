/*
 * Drives the rig along its waypoints and turns it. Init caches the waypoints and makes room for
 * the enemy lists; SetEnemyTargets fills those lists later and sets the rig going. From then on
 * update runs travelStep and then turningStep, which share i, the waypoint headed for, and move,
 * whether the rig travels. ReachPoint clears move and advances i; DelayResume, CheckAutoRun,
 * MoveOn or the end of a look-at sets move again. Trigger contacts and the repeating ground check
 * act beside this loop.
 */
#include "weapon/GunMovement.h"

#include "enemies/BodyPart.h"
#include "enemies/Enemy.h"
#include "enemies/FollowPlayer.h"
#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateReset.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/animation/Animator.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/GlobalClock.h"
#include "platform/time/Time.h"
#include "services/AudioManager.h"
#include "services/GX_CameraManager.h"
#include "weapon/BaseSuperPower.h"
#include "services/GameConstants.h"

#include <limits>

namespace rr {

void GunMovement::start() { Init(); }

void GunMovement::onEnable() { instance = this; }

// Takes the waypoints from the level description in child order. Without a description, or without
// its waypoint parent, len stays 0 and travelStep returns at once.
void GunMovement::Init() {
    MoveSpeed = 16;
    MyTransform = transform();
    i = 0;
    audioSource = gameObject()->getComponent<AudioSource>();
    waypoints.clear();
    len = 0;
    if (GX_LevelInfo::instance && GX_LevelInfo::instance->_wayPointParent) {
        Transform* parent = GX_LevelInfo::instance->_wayPointParent.get();
        len = parent->childCount();
        for (int k = 0; k < len; ++k) waypoints.emplace_back(parent->getChild(k));
    }
    // ReachPoint compares this with the index it has already advanced. With 5 waypoints _winLen is
    // 4, and i becomes 4 on reaching index 3, so the level is won at the second-to-last waypoint.
    _winLen = len - 1;
    // The enemy lists are built when play starts (SetEnemyTargets, from the start button);
    // their room is made now, as the level loads.
    if (GX_LevelInfo::instance && GX_LevelInfo::instance->_enemyParent) {
        const auto enemies = static_cast<std::size_t>(GX_LevelInfo::instance->_enemyParent->childCount());
        _enemys.reserve(enemies);
        _enemyBody.reserve(enemies);
    }
    if (GameManager* gm = GameManager::instance.get()) {
        gm->InitEnFloor(len);
        gm->playerMovement = this;
    }
    // The first check comes after 1 s, then one every 0.1 s, so the travel sound can lag a start
    // by about a tenth of a second.
    invokeRepeating(&GunMovement::GroundCheck, 1.0f, 0.1f);
}

// The two lists run in parallel: each child adds one entry to both, even when it has no Enemy, so
// that one index serves both. Every child must have its body part at the Body index.
void GunMovement::SetEnemyTargets() {
    _enemys.clear();
    _enemyBody.clear();
    enemyLen = 0;
    Transform* parent = GX_LevelInfo::instance ? GX_LevelInfo::instance->_enemyParent.get() : nullptr;
    if (parent) enemyLen = parent->childCount();
    if (GameManager::instance) GameManager::instance->TotalEnemy = enemyLen;
    for (int k = 0; k < enemyLen; ++k) {
        Transform* child = parent->getChild(k);
        Enemy* e = child->gameObject()->getComponent<Enemy>();
        _enemys.emplace_back(e);
        _enemyBody.emplace_back(child->getChild(partIndex(Part::Body)));
    }
    // A separate pass, so that SetPlayer runs only once both lists are complete.
    for (auto& e : _enemys)
        if (e)
            if (auto* pursuit = e->gameObject()->getComponent<FollowPlayer>()) pursuit->SetPlayer();
    startSequence(DelayResume(0.3f));
}

void GunMovement::update() {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->loseGame) return;
    if (!GX_CameraManager::instance || !GX_CameraManager::instance->isMainCamera()) return;
    // Travel and turning run only while this is set. KeepMoving(false) freezes both but leaves
    // move untouched, so travel picks up where it was once the flag returns.
    if (!ShouldStop) return;
    travelStep();
    turningStep();
}

void GunMovement::travelStep() {
    if (!move || i < 0 || i >= len) return;
    Transform* self = transform();
    // Arrival is tested before the step, within 0.1 units. ReachPoint advances i, which is why the
    // range check and the waypoint lookup are repeated below.
    if (Transform* target = waypoints[static_cast<std::size_t>(i)].get())
        if (math::distance(self->position(), target->position()) <= 0.1f) ReachPoint();
    // The frame that reaches a waypoint already takes one step toward the next.
    if (i < 0 || i >= len) return;
    Transform* next = waypoints[static_cast<std::size_t>(i)].get();
    if (!next) return;
    // A tutorial step eases the rig's clock to a stop; the rig is bound to it by a Timeline.
    const float step = Time::deltaTime() * Timeline::timeScaleOf(gameObject()) * MoveSpeed * movementMultiplier;
    // With a 0.02 s frame, clock scale 1 and multiplier 1, the step is 0.02 * 16 = 0.32 units. A
    // nearer waypoint is landed on, not overshot.
    self->setPosition(math::moveTowards(self->position(), next->position(), step));
}

void GunMovement::ReachPoint() {
    const int p = i;
    move = false;
    if (audioSource) audioSource->volume = 0;
    i = p + 1;
    GameManager* gm = GameManager::instance.get();
    // Clearing startGame keeps the win from being reported twice. The early return leaves move
    // false and raises no OnReachedPoint for this stop.
    if (i == _winLen && gm && gm->startGame) {
        if (UiManager::instance) UiManager::instance->LevelFinish(1);
        gm->startGame = false;
        return;
    }
    // A stop with no entry in MoveOnNext counts as clear. At a stop that is not clear nothing is
    // raised here and move stays false; CheckAutoRun raises the event later.
    const bool clear = !gm || p < 0 || p >= static_cast<int>(gm->MoveOnNext.size()) ||
                       gm->MoveOnNext[static_cast<std::size_t>(p)];
    if (clear) {
        startSequence(DelayResume(0.0f));
        OnReachedPoint.invoke(p);
    }
}

Sequence GunMovement::DelayResume(float delay) {
    co_await wait(delay);
    // i is read after the wait, so a rig that has run past its last waypoint is not set moving.
    if (i < len) move = true;
}

void GunMovement::CheckAutoRun(int _posIndex) {
    // Accepts only the stop just before the waypoint headed for: with i at 3, a call for stop 2
    // passes and a late call for stop 1 is ignored.
    if (i != _posIndex + 1) return;
    OnReachedPoint.invoke(_posIndex);
    if (i < len) move = true;
}

void GunMovement::turnToward(const Vec3& d) {
    // A zero direction gives no rotation to look along, so the rig keeps its facing.
    if (glm::dot(d, d) < 1e-12f) return;
    dir = d;
    rot = math::lookRotation(d);
    const float dt = Time::deltaTime() * Timeline::timeScaleOf(gameObject());
    // Covers a fraction of the remaining angle, so the turn slows as it nears the target: rotSpeed
    // 5 and a 0.02 s frame close 10% of what is left.
    transform()->setRotation(math::slerp(transform()->rotation(), rot, rotSpeed * dt));
}

void GunMovement::turningStep() {
    if (!look) return;
    if (move) {
        // Looks one waypoint beyond the one it travels to, so the rig turns into a bend before
        // reaching it. On the last leg there is no such waypoint and the facing is kept.
        if (i + 1 < len && waypoints[static_cast<std::size_t>(i + 1)]) {
            Vec3 d = waypoints[static_cast<std::size_t>(i + 1)]->position() - transform()->position();
            d.y = 0;
            turnToward(d);
        }
        return;
    }
    if (Finish) return;
    searchNearestEnemy();
    if (!_enemyTarget) return;
    // Height is kept here, unlike in the travelling case, so the rig also tilts toward an enemy
    // above or below it.
    const Vec3 d = _enemyTarget->position() - transform()->position();
    if (math::magnitude(d) > _ignoreDistance) return;
    turnToward(d);
}

void GunMovement::searchNearestEnemy() {
    _minDis = std::numeric_limits<float>::infinity();
    const Vec3 here = transform()->position();
    for (int k = 0; k < enemyLen && k < static_cast<int>(_enemys.size()); ++k) {
        Enemy* e = _enemys[static_cast<std::size_t>(k)].get();
        Transform* body = _enemyBody[static_cast<std::size_t>(k)].get();
        if (!e || e->dead || !body) continue;
        _distance = math::distance(here, body->position());
        // The strict comparison leaves a tie with the earlier child.
        if (_distance < _minDis) {
            _minDis = _distance;
            _enemyTarget = body;
        }
    }
}

void GunMovement::LookAtMe(GameObject* obj, float time) { startSequence(LookAtSequence(Ref<GameObject>(obj), time)); }

Sequence GunMovement::LookAtSequence(Ref<GameObject> obj, float time) {
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += Time::deltaTime();
        // Cleared again every frame, so that a DelayResume or MoveOn arriving during the look-at
        // cannot start the rig before the time is up.
        move = false;
        // While a wall holds the rig, a look-at toward another object still runs its full time and
        // keeps the rig standing, but does not turn it.
        if (obj && (!heldBy || heldBy.get() == obj.get())) {
            Vec3 d = obj->transform()->position() - transform()->position();
            d.y = 0;
            turnToward(d);
        }
        co_await nextFrame();
    }
    move = true;
}

void GunMovement::MoveOn() {
    if (i < len) move = true;
}

void GunMovement::KeepMoving(bool value) { ShouldStop = value; }

void GunMovement::ToggleEnemy(bool status) {
    for (auto& e : _enemys) {
        if (!e) continue;
        // Only switching on touches the component's enabled state; switching off goes through
        // ToggleApr alone and leaves the Enemy enabled.
        if (status) e->setEnabled(true);
        e->ToggleApr(status);
    }
}

void GunMovement::DisEnemys() {
    if (GX_LevelInfo::instance && GX_LevelInfo::instance->_enemyParent)
        GX_LevelInfo::instance->_enemyParent->gameObject()->setActive(false);
}

void GunMovement::GroundCheck() {
    RaycastHit hit;
    const bool grounded =
        Physics::raycast(transform()->position(), Vec3(0, -1, 0), 5.0f, hit, groundLayer);
    if (audioSource) audioSource->volume = grounded && move ? 1.0f : 0.0f;
}

void GunMovement::onTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->compareTag(BOX)) destroy(go);

    // The tag is read from the object that carries Enemy, not from the part touched, so any
    // collider below a tagged enemy counts.
    if (Enemy* enemy = go->getComponentInParent<Enemy>(); enemy && enemy->gameObject()->compareTag("Enemy")) {
        Transform* parent = go->transform()->parent();
        const bool isWeapon = parent && parent->gameObject()->name == "Weapons";
        // Something held under "Weapons" or a part of a dead enemy does not lose the level. The
        // return also skips the door check.
        if (isWeapon || enemy->dead) return;
        if (GameManager::instance) GameManager::instance->LoseGame();
        if (parent) destroy(parent->gameObject());
        return;
    }

    if (go->name == DOOR) {
        AudioManager::PlayOnLevel(sound_id::DoorOpens);
        if (auto* animator = go->getComponent<Animator>()) animator->setEnabled(true);
    }
}

// The numbers must match the enum values in GunTypes.h.
RR_REGISTER_ENUM(GunType, {{"Crossbow", 0}, {"Nerf", 1}, {"Other", 2}});
RR_REGISTER_ENUM(GunMode, {{"UseAnimation", 0}, {"UseTransform", 1}});
RR_REGISTER_ENUM(AnimationType, {{"None", 0}, {"Idle", 1}, {"Fire", 2}});

RR_REGISTER_COMPONENT(GunMovement, t) {
    t.field("movementMultiplier", &GunMovement::movementMultiplier);
    t.field("look", &GunMovement::look);
    t.field("rotSpeed", &GunMovement::rotSpeed);
    t.field("TweenSpeed", &GunMovement::TweenSpeed);
    t.field("_ignoreDistance", &GunMovement::_ignoreDistance);
    t.field("groundLayer", &GunMovement::groundLayer);
    t.field("gunName", &GunMovement::gunName);
    t.field("type", &GunMovement::type);
    t.action("MoveOn", &GunMovement::MoveOn);
    t.action("KeepMoving", &GunMovement::KeepMoving);
    t.action("ToggleEnemy", &GunMovement::ToggleEnemy);
    t.action("DisEnemys", &GunMovement::DisEnemys);
}

// Handlers of a level's components drop out with them; a new runtime starts with none at all.
RR_RESET_ON_NEW_RUNTIME { GunMovement::OnReachedPoint.clear(); }

} // namespace rr
