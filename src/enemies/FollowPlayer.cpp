/*
 * Runs a chase as two polling sequences steered by shared flags. CheckDistance waits for the rig
 * to come within maxDistance, then Init starts the ragdoll moving and hands over to
 * CheckPlayerDistance, which loses the game on a catch. BossActions measures its own distance
 * every frame and triggers a leap. Two small components add a trigger sound and a delayed shrink.
 */
#include "enemies/FollowPlayer.h"

#include "enemies/APRController.h"
#include "enemies/Enemy.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "services/AudioManager.h"
#include "weapon/PlayerManager.h"

namespace rr {

namespace {
// Gives null while there is no PlayerManager or it has no player. Callers keep the result, so they
// must ask again if the rig is replaced.
Transform* rigTransform() {
    PlayerManager* loadout = PlayerManager::Instance.get();
    GameObject* rig = loadout ? loadout->GetPlayer() : nullptr;
    return rig ? rig->transform() : nullptr;
}
} // namespace

// --- Pursuit ---

void FollowPlayer::start() {
    started_ = true;
    follow = false;
    apr = gameObject()->getComponent<APRController>();
    enemy = gameObject()->getComponent<Enemy>();
    MyTransform = transform();
    startSequence(LevelStart());
}

Sequence FollowPlayer::LevelStart() {
    // Until this second has passed player is unset, and the reach check has not begun.
    co_await wait(1.0f);
    SetPlayer();
    startSequence(CheckDistance());
}

void FollowPlayer::onEnable() {
    // Re-enabled after pursuit began (the enable switch): a boss goes back to yelling.
    if (started_ && !firstTime && gameObject()->getComponent<BossActions>())
        invokeRepeating(&FollowPlayer::BossYellingRepeat, 3.0f, 2.5f);
}

// Refreshes every holder of the rig reference together: this component, the controller's lock-on
// and, on a boss, BossActions.
void FollowPlayer::SetPlayer() {
    player = rigTransform();
    if (!apr) apr = gameObject()->getComponent<APRController>();
    if (apr && player) apr->InitLockOn(player.get());
    if (auto* boss = gameObject()->getComponent<BossActions>()) boss->SetPlayer();
}

Sequence FollowPlayer::CheckDistance() {
    while (Init_CHECKER) {
        co_await wait(0.3f);
        // Tested again because ToggleCheckPlayerDistance may have cleared the flag during the
        // wait.
        if (!Init_CHECKER) break;
        Transform* mine = MyTransform.get();
        if (!follow && mine && player && math::distance(mine->position(), player->position()) <= maxDistance) {
            // Must be set before Init, which calls ToggleCheckPlayerDistance(true): with ok still
            // false, that call would start another reach check.
            ok = true;
            Init();
            break;
        }
    }
}

void FollowPlayer::Init() {
    if (apr && player) apr->InitMove(player.get());
    follow = true;
    if (gameObject()->getComponent<BossActions>()) invokeRepeating(&FollowPlayer::BossYellingRepeat, 3.0f, 2.5f);
    // Lets onEnable restart the yelling from now on; before pursuit it must not.
    firstTime = false;
    if (enemy) enemy->InitFollow();
    ToggleCheckPlayerDistance(true);
    setEnabled(false);
}

// Switching off clears both flags, so each loop ends at its next test. Switching on starts the
// catch check, and the reach check too if the rig has not yet come within reach.
void FollowPlayer::ToggleCheckPlayerDistance(bool status) {
    DIS_CHECKER = status;
    if (status) {
        startSequence(CheckPlayerDistance());
        if (!ok) {
            Init_CHECKER = true;
            startSequence(CheckDistance());
        }
    } else {
        Init_CHECKER = false;
    }
}

Sequence FollowPlayer::CheckPlayerDistance() {
    while (DIS_CHECKER) {
        co_await wait(0.5f);
        if (!DIS_CHECKER) break;
        // A dead body lying near the track is no threat: only a living character catches the rig.
        if (enemy && enemy->dead) continue;
        // Measures from the ragdoll's Body, whereas CheckDistance uses the object's own transform.
        // A missing body or rig only skips this round, and polling goes on.
        if (apr && apr->Body && player && math::distance(apr->Body->transform()->position(), player->position()) <= 1.5f) {
            if (GameManager::instance) GameManager::instance->LoseGame();
            break;
        }
    }
}

void FollowPlayer::BossYellingRepeat() {
    if (enemy) enemy->BossYell();
}

// --- Boss leap ---

void BossActions::awake() {
    apr = gameObject()->getComponent<APRController>();
    enemy = gameObject()->getComponent<Enemy>();
}

void BossActions::start() { startSequence(Arm()); }

// Holds the leap back for the first two seconds, since update does nothing until _active is set,
// and looks up the rig without relying on FollowPlayer.
Sequence BossActions::Arm() {
    co_await wait(2.0f);
    Player = rigTransform();
    _active = true;
}

void BossActions::SetPlayer() { Player = rigTransform(); }

void BossActions::update() {
    // Once jump is set this line returns on later frames, so staying within range does not trigger
    // the leap again.
    if ((GameManager::instance && GameManager::instance->loseGame) || !_active || jump) return;
    // Falls back to the object's own transform when the level data names no measuring point.
    Transform* from = MyTransform ? MyTransform.get() : transform();
    if (!from || !Player) return;
    if (math::distance(from->position(), Player->position()) <= MaxDistanceToJump) {
        jump = true;
        if (apr) apr->PlayerGetUpJumping();
    }
}

// --- Sound zone and shrink-away ---

void Parkor::awake() { _audioSource = gameObject()->getComponent<AudioSource>(); }

void Parkor::start() {
    // Chosen once at start, so repeated passes through the zone play the same clip. Without an
    // AudioManager the source keeps the clip it already has.
    if (_audioSource && AudioManager::instance) _audioSource->clip = AudioManager::instance->GetAudio(Random::range(40, 42));
}

void Parkor::onTriggerEnter(Collider& other) {
    if (other.compareTag("Player") && _audioSource) _audioSource->play();
}

void Invisible::onEnable() { startSequence(ShrinkAway()); }

Sequence Invisible::ShrinkAway() {
    co_await wait(2.5f);
    // Reaches zero about 3 seconds after enabling: 2.5 of waiting plus 0.5 of shrinking. Only the
    // scale changes; the object is not deactivated here.
    tween::scale(transform(), Vec3(0), 0.5f);
}

RR_REGISTER_COMPONENT(FollowPlayer, t) { t.field("maxDistance", &FollowPlayer::maxDistance); }
RR_REGISTER_COMPONENT(BossActions, t) {
    t.field("MyTransform", &BossActions::MyTransform);
    t.field("MaxDistanceToJump", &BossActions::MaxDistanceToJump);
}
RR_REGISTER_COMPONENT(Parkor, t) { (void)t; }
RR_REGISTER_COMPONENT(Invisible, t) { (void)t; }

} // namespace rr
