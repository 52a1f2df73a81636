/*
 * Runs an enemy character from set-up to its end. SetUp loads the hit points and starts the
 * registration at its stop, while update plays the two voice lines as the rig arrives and moves
 * on. Projectile hits come in through HandHit, FootHit, Hit, HeadShot and HitRoot, which share
 * helpers for reactions, joint loss and balloon bursts. The fatal paths lead to Dead, a timed
 * sequence that turns the body limp, reports the death and destroys the object. InitRb has to
 * supply the part table before chains, freezing and the fall probe can work, and the dead flag
 * turns later hits away.
 */
#include "enemies/Enemy.h"

#include "enemies/APRController.h"
#include "enemies/ChangeFace.h"
#include "enemies/EmoteController.h"
#include "enemies/EnemyBaloonPart.h"
#include "enemies/EnemyRandomWeapon.h"
#include "enemies/FollowPlayer.h"
#include "level/GX_LevelInfo.h"
#include "level/GX_WaypointInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "props/FallingSoundCube.h"
#include "services/AudioManager.h"
#include "services/GX_CameraManager.h"
#include "services/GX_ObjectPooler.h"
#include "services/GameConstants.h"
#include "services/VibrationManager.h"
#include "weapon/GunMovement.h"

#include <algorithm>

namespace rr {

namespace {

// The upper bound of Random::range is left out of the draw, so a list of 3 gives index 0, 1 or 2.
// An empty list gives a null clip.
AudioClipRef pick(const std::vector<AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())))];
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Life

// Out of line: the kept clutches are joints, which the header only names.
// The part table is handed over as the controller wakes, which for a character kept switched
// off (a cut scene's ragdolls) is in play: its room is made with the character.
Enemy::Enemy() { rb.reserve(kPartTableSize); }
Enemy::~Enemy() = default;

void Enemy::awake() {
    // A reference that is already set is kept; the search covers switched-off children too.
    if (!changeFace) changeFace = gameObject()->getComponentInChildren<ChangeFace>(true);
    if (!emoteController) emoteController = gameObject()->getComponentInChildren<EmoteController>(true);
    KeepRoom();
}

void Enemy::KeepRoom() {
    // An early caller and the later awake can both come here: the second call does nothing, so
    // voices and clutches are not made twice.
    if (roomKept_) return;
    roomKept_ = true;
    voices_.keep(*this, kVoices);
    reserveKeptLists();
}

// Sizes each list for its worst case: 10 balloons on chains of three joints give balloonsKept_
// room for 10 * (3 + 1) = 40 pointers.
void Enemy::reserveKeptLists() {
    // Counted with the parts switched off too: a death, a launch or a limb loss walks what is
    // on at that moment, which is never more.
    gameObject()->getComponentsInChildren(allBalloonsKept_, true);
    // Only the count is wanted from this fill. Clearing drops the pointers but keeps the capacity,
    // so the list can be filled again later without growing.
    const std::size_t balloons = allBalloonsKept_.size();
    allBalloonsKept_.clear();
    // A burst walks each lost part's balloons (the parts of one chain can nest, so a balloon can
    // be listed once per part) and then those tied to them by their own joint.
    balloonsKept_.reserve(balloons * (kChainLength + 1));
    legsKept_.reserve(kChainLength);
    lostKept_.reserve(kChainLength);
    // Filled for its size as well: 15 bodies and 2 weapons make room for 17.
    gameObject()->getComponentsInChildren(bodiesKept_, true);
    std::vector<EnemyRandomWeapon*> weapons;
    gameObject()->getComponentsInChildren(weapons, true);
    // A dropped weapon takes a body of its own and may stay under the character.
    bodiesKept_.reserve(bodiesKept_.size() + weapons.size());
    bodiesKept_.clear();
    // The hand clutches of a root hit, with room for them on the hands.
    if (const APRController* controller = gameObject()->getComponent<APRController>()) {
        const RigidBody* hands[2] = {controller->RightHand.get(), controller->LeftHand.get()};
        // Index 0 is the right hand and 1 the left, the order in which HitRoot looks up its spare
        // clutches. A hand that is not set gets no spares.
        for (std::size_t k = 0; k < 2; ++k)
            if (hands[k]) {
                for (auto& clutch : clutchesKept_[k]) clutch = std::make_unique<ConfigurableJoint>();
                hands[k]->gameObject()->reserveComponents(kRootHitsKept);
            }
    }
}

void Enemy::start() {
    jointForce = 1;
    startSequence(SetUp());
}

Sequence Enemy::SetUp() {
    apr = gameObject()->getComponent<APRController>();
    footHit = {false, false};
    // Without a data asset the points stay as they are; from their initial 0 a first hit leaves
    // -1, which already counts as a lost limb or a death.
    if (_enemyData) {
        BodyHp = _enemyData->BodyHP;
        HeadHp = _enemyData->HeadHP;
        HandRHp = HandLHp = _enemyData->HandsHP;
        FootRHp = FootLHp = _enemyData->FootHP;
    }
    startSequence(Register());
    co_await wait(1.5f);
    // Pursuit reaches as far as this character's own stop, plus a margin.
    FollowPlayer* pursuit = gameObject()->getComponent<FollowPlayer>();
    GunMovement* rig = movement ? movement.get() : findObjectOfType<GunMovement>();
    // The stop index is checked against the waypoint list before it is used. A body 12 units from
    // its waypoint gets a pursuit limit of 17; if anything needed here is missing, maxDistance is
    // left alone.
    if (pursuit && rig && apr && apr->Body && PositionIndex >= 0 &&
        PositionIndex < static_cast<int>(rig->waypoints.size()) && rig->waypoints[static_cast<std::size_t>(PositionIndex)]) {
        pursuit->maxDistance = math::distance(apr->Body->transform()->position(),
                                              rig->waypoints[static_cast<std::size_t>(PositionIndex)]->position()) +
                               5.0f;
    }
}

Sequence Enemy::Register() {
    co_await wait(0.1f);
    // Hostages are left out here and again in ReportFallenOut, so a stop is not told of the end of
    // a character it never counted.
    if (!isHostage && GameManager::instance) GameManager::instance->InitDic(PositionIndex);
}

// The table is stored first because the lookups of the head, the root and the chain joints all
// read rb. A part the table lacks leaves its old reference in place.
void Enemy::InitRb(const std::vector<Ref<RigidBody>>& parts) {
    rb = parts;
    if (RigidBody* head = partEntry(rb, Part::Head)) Head = head->transform();
    if (RigidBody* r = partEntry(rb, Part::Root)) root = r->transform();
    fillChainsFromParts();
}

void Enemy::fillChainsFromParts() {
    auto fill = [&](Chain& chain, Limb limb) {
        for (int k = 0; k < kChainLength; ++k) {
            auto& entry = chain[static_cast<std::size_t>(k)];
            // Joints set in the scene file win and only gaps are filled. An entry that stays empty
            // is read by the hits and by HoldsPart as a joint that is gone.
            if (entry) continue;
            if (RigidBody* body = partEntry(rb, chainPart(limb, k)))
                entry = body->gameObject()->getComponent<ConfigurableJoint>();
        }
    };
    fill(handR, Limb::RightArm);
    fill(handL, Limb::LeftArm);
    fill(footR, Limb::RightLeg);
    fill(footL, Limb::LeftLeg);
}

void Enemy::update() {
    if (dead) return;
    // The countdown starts at 0, so the first search happens at once; only a failed search sets
    // the one-second pause. A rig that has been switched off is looked for anew in the same way.
    if (!movement || !movement->gameObject()->activeInHierarchy()) {
        movementSearchIn -= Time::deltaTime();
        if (movementSearchIn > 0) return;
        movement = findObjectOfType<GunMovement>();
        if (!movement) {
            movementSearchIn = 1.0f;
            return;
        }
    }
    const int heading = movement->i;
    // An enemy at stop 3 speaks its first line while the rig's index is 3 and its second when the
    // index is 4. Each flag is raised even when there is no clip, so each case is handled once.
    if (heading == PositionIndex && !playerDirectSoundPlayed) {
        playerDirectSoundPlayed = true;
        if (_enemyData && !_enemyData->playerDirectSFX.empty()) {
            PlaySound(pick(_enemyData->playerDirectSFX));
            log::debug("souund of player direct played!");
        }
    } else if (PositionIndex == heading - 1 && !playerMoveOnSoundPlayed) {
        playerMoveOnSoundPlayed = true;
        if (_enemyData && !_enemyData->playerMoveOnSFX.empty()) {
            PlaySound(pick(_enemyData->playerMoveOnSFX));
            log::debug("souund of player move on played!");
        }
    }
}

void Enemy::PlaySound(const AudioClipRef& clip) {
    voices_.play(*this, clip, 0.6f);
}

// ---------------------------------------------------------------------------------------------
// Small shared steps of the hits

void Enemy::DoTheCameraCall() {
    // Goes back to the level's main virtual camera, and only on levels with a virtual rig whose
    // main camera is not already in use.
    GX_CameraManager* cams = GX_CameraManager::instance.get();
    GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (cams && level && !cams->isMainCamera() && level->cameraVirtualRig)
        cams->ChangeVirtualCamera(level->mainVirtualCamera.get(), true);
}

void Enemy::showEmote(Emote e) {
    if (emoteController) emoteController->DoEmote(e);
}

void Enemy::showGesture(FaceGesture g) {
    if (changeFace) changeFace->ChangeGesture(g);
}

void Enemy::vibrateLight() {
    VibrationManager::DoVibrateOnLevel(vibration::Light);
}

void Enemy::hitParticle(Transform* hitPoint, Color c) {
    if (GameManager::instance) GameManager::instance->HitDeadPrt(hitPoint, 1, c, Skeleton);
    // The kind's hit sounds make every hit land audibly.
    if (_enemyData && !_enemyData->HitSFX.empty()) PlaySound(pick(_enemyData->HitSFX));
}

// Destroys the joints from the offset to the chain's end and skips those already gone. The objects
// are noted before their joints are destroyed, since callers need them to burst balloons. The
// returned span points into lostKept_, so it must be used before the next loss clears that list.
std::span<const Ref<GameObject>> Enemy::loseLimb(Chain& chain, int offset) {
    std::vector<Ref<GameObject>>& lost = lostKept_;
    lost.clear();
    for (int pos = offset; pos < kChainLength; ++pos) {
        ConfigurableJoint* j = chain[static_cast<std::size_t>(pos)].get();
        if (!j) continue;
        lost.emplace_back(j->gameObject());
        destroy(j);
    }
    return lost;
}

void Enemy::setKinematicRange(int st, int en, bool toggle) {
    // The end index is exclusive and both ends are clamped, so an empty or short table is
    // harmless. An object tagged Root is passed over, which means this call neither freezes nor
    // frees it.
    for (int i = std::max(0, st); i < en && i < static_cast<int>(rb.size()); ++i) {
        RigidBody* body = rb[static_cast<std::size_t>(i)].get();
        if (body && !body->gameObject()->compareTag("Root")) body->setKinematic(toggle);
    }
}

// The range is copied into the sequence, so a later hit that changes rbIndex and index does not
// shift a freeze that is still waiting.
Sequence Enemy::ToggleRigidbody(int st, int en, bool toggle, float delay) {
    co_await wait(delay);
    setKinematicRange(st, en, toggle);
}

// Walks from the given chain position towards the hand and releases the first weapon found,
// looking only at the first child of each joint's object. A missing joint ends the walk, since
// what lies beyond it is no longer attached. Hand 0 means both arms, 1 the right and 2 the left.
void Enemy::CheckWeapon(int strIndex, int handId) {
    auto walk = [&](Chain& chain) {
        for (int pos = std::max(0, strIndex); pos < kChainLength; ++pos) {
            ConfigurableJoint* j = chain[static_cast<std::size_t>(pos)].get();
            if (!j) return;
            Transform* first = j->transform()->getChild(0);
            if (!first) continue;
            if (auto* weapon = first->gameObject()->getComponent<EnemyRandomWeapon>()) {
                weapon->ReleaseWeapon();
                return;
            }
        }
    };
    if (handId == 0 || handId == 1) walk(handR);
    if (handId == 0 || handId == 2) walk(handL);
}

// ---------------------------------------------------------------------------------------------
// Hits

Enemy::LimbSide Enemy::arm(bool right) {
    // The chain and the points are references, so lowering side.hp in limbHit lowers the enemy's
    // own HandRHp or HandLHp.
    if (right) return {Limb::RightArm, handR, HandRHp, APR_LowerRightArm, APR_RightHand};
    return {Limb::LeftArm, handL, HandLHp, APR_LowerLeftArm, APR_LeftHand};
}

Enemy::LimbSide Enemy::leg(bool right) {
    if (right) return {Limb::RightLeg, footR, FootRHp, APR_LowerRightLeg, APR_RightFoot};
    return {Limb::LeftLeg, footL, FootLHp, APR_LowerLeftLeg, APR_LeftFoot};
}

Enemy::LimbHit Enemy::limbHit(FaceGesture gesture, const LimbSide& side, Transform* hitPoint, const std::string& name,
                              Color c) {
    DoTheCameraCall();
    showGesture(gesture);
    vibrateLight();
    hitParticle(hitPoint, c);
    // A part whose name is neither the lower nor the end part's counts as the upper part.
    const int offset = name == side.lowerName ? 1 : name == side.endName ? 2 : 0;
    // Both indices are set on every limb hit: rbIndex to the limb's first part and index to the
    // offset in the chain. reactToLoss turns them into the lost range, so it has to run after
    // this.
    rbIndex = static_cast<std::uint16_t>(partIndex(firstPart(side.limb)));
    index = static_cast<std::uint16_t>(offset);
    side.hp -= 1;
    // Points may go below 0, and each further hit then counts as a loss again: with the hand
    // already gone, a hit on the upper arm still takes off the two joints that are left.
    if (side.hp > 0) return {};
    return {true, loseLimb(side.chain, offset)};
}

void Enemy::reactToLoss() {
    // `index` holds the chain offset of the hit part; the lost range runs from it to the end.
    const int offset = index;
    // A hit on the lower part has offset 1: index becomes 3 - 1 = 2 parts and rbIndex moves up by
    // 1, so the freeze covers the lower and the end part. The offset is saved first because index
    // is overwritten.
    index = static_cast<std::uint16_t>(kChainLength - offset);
    rbIndex = static_cast<std::uint16_t>(rbIndex + offset);
    showEmote(Emote::Angry);
    startSequence(ToggleRigidbody(rbIndex, rbIndex + index, true, 6.0f));
}

void Enemy::HandHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor) {
    if (dead) return;
    // Any tag other than HandR is handled as the left hand.
    const bool right = tag == HandR;
    const LimbHit hit = limbHit(FaceGesture::Sad, arm(right), hitPoint, name, prtColor);
    // CheckWeapon needs index while it is still the chain offset, so this comes before
    // reactToLoss, which replaces it with a count.
    if (hit.lost) CheckWeapon(index, right ? 1 : 2);
    ExplodeAllPartBaloons(hit.parts);
    if (hit.lost) reactToLoss();
}

void Enemy::FootHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor) {
    if (dead) return;
    const bool right = tag == FootR;
    const LimbHit hit = limbHit(FaceGesture::Angry, leg(right), hitPoint, name, prtColor);
    // Marked on every hit, whether or not the leg is lost.
    footHit[right ? 0 : 1] = true;

    const GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (level && level->stayAliveFootless) return; // the joints are gone, but nothing follows
    // A hit that cost no joint passes an empty span, which bursts nothing.
    ExplodeAllPartBaloons(hit.parts);
    if (!hit.lost) return;
    // One leg only has to have been hit: a single hit on the left leg followed by the loss of the
    // right one is enough to kill.
    if (footHit[0] && footHit[1]) {
        startSequence(Dead());
        return;
    }
    reactToLoss();
}

void Enemy::Hit(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor) {
    if (dead) return;
    DoTheCameraCall();
    showEmote(Emote::Angry);
    showGesture(FaceGesture::Angry);
    vibrateLight();
    BodyHp -= 1;
    hitParticle(hitPoint, prtColor);
    // The neck or body joint passed in is broken only by the fatal hit; until then the hit just
    // costs a point.
    if (BodyHp > 0) return;
    if (conf) destroy(conf);
    startSequence(Dead());
}

void Enemy::HeadShot(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor) {
    if (dead) return;
    DoTheCameraCall();
    HeadHp -= 1;
    vibrateLight();
    hitParticle(hitPoint, prtColor);
    if (HeadHp > 0) return;

    if (GX_ObjectPooler* pool = GX_ObjectPooler::Instance.get()) {
        using Type = ObjectPoolerInfo::ObjectType;
        // One of the four praise texts, Good_Text to Exellent_Text.
        const auto category = static_cast<Type>(
            Random::range(static_cast<int>(Type::Good_Text), static_cast<int>(Type::Exellent_Text) + 1));
        // The praise text appears only for the fatal head shot, and only if the pool hands out an
        // object and the head is known.
        if (GameObject* praise = pool->GetObject(category); praise && Head) {
            const bool odd = Random::range(0, 100) % 2 == 1;
            const float camY = UiManager::instance ? UiManager::instance->GetCameraY() : 0.0f;
            praise->transform()->setPosition(Head->position() + (odd ? Vec3(-1, 1, 0) : Vec3(1, 1, 0)));
            const float tilt = odd ? 35.0f : -35.0f;
            // GetCameraY reads 0..360; an angle within 30 degrees of straight ahead tilts about z.
            const float absAngle = std::fabs(camY > 180.0f ? camY - 360.0f : camY);
            // A camera reading of 350 becomes -10 and tilts the text about z; a reading of 90 is
            // outside the 30 degrees and tilts it about x.
            const Vec3 euler = absAngle <= 30.0f ? Vec3(0, 0, tilt) : Vec3(tilt, 0, 0);
            tween::localRotate(praise->transform(), math::euler(euler), 0.01f);
            for (Transform* child : praise->transform()->children())
                tween::localRotate(child, math::euler(0, camY, 0), 0.01f);
            // Switched on last, once its position is set and its turns have been started.
            praise->setActive(true);
        }
    }
    if (conf) destroy(conf);
    // The joint is broken first, so the backward push moves a head that it no longer holds.
    if (RigidBody* head = partEntry(rb, Part::Head)) head->addForce(-head->transform()->forward() * 15.0f, ForceMode::Impulse);
    startSequence(Dead());
}

// Clutches each hand that still has its end joint to the controller's root-hand body and, if
// hitRootKills is set, bursts the leg balloons and launches the character. It takes no hit points
// itself; the death comes from Fly.
void Enemy::HitRoot() {
    if (dead) return;
    DoTheCameraCall();
    showGesture(FaceGesture::Sad);
    showEmote(Emote::Shocked);

    APRController* controller = apr.get();
    RigidBody* anchorBody = controller && controller->roothandRB ? controller->roothandRB->getComponent<RigidBody>() : nullptr;
    auto clutch = [&](RigidBody* hand, std::array<std::unique_ptr<ConfigurableJoint>, kRootHitsKept>& kept,
                      Vec3 connectedAnchor, Vec3 anchor) -> ConfigurableJoint* {
        if (!hand) return nullptr;
        // Moving a spare out leaves its slot null, so the next root hit finds the following one.
        // With two kept per hand, the third hit falls through to addComponent.
        auto spare = std::find_if(kept.begin(), kept.end(), [](const auto& c) { return c != nullptr; });
        auto* j = spare != kept.end() ? hand->gameObject()->addBuiltComponent(std::move(*spare))
                                      : hand->gameObject()->addComponent<ConfigurableJoint>();
        j->connectedBody = anchorBody;
        j->autoConfigureConnectedAnchor = false;
        j->connectedAnchor = connectedAnchor;
        j->anchor = anchor;
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        return j;
    };
    bool madeRight = false, madeLeft = false;
    // The end joint must still stand: a hand that has come off is not clutched.
    if (controller && handR[2]) {
        controller->rightHandChizJoint =
            clutch(controller->RightHand.get(), clutchesKept_[0], Vec3(0.41f, 0.69f, 0), Vec3(0, 0.5f, 0));
        madeRight = static_cast<bool>(controller->rightHandChizJoint);
    }
    if (controller && handL[2]) {
        controller->leftHandChizJoint =
            clutch(controller->LeftHand.get(), clutchesKept_[1], Vec3(-0.12f, 0.38f, 0), Vec3(0, -0.5f, 0));
        madeLeft = static_cast<bool>(controller->leftHandChizJoint);
    }
    if (hitRootKills) {
        std::vector<Ref<GameObject>>& legs = legsKept_;
        // One list serves both legs in turn, so it is cleared between them and again afterwards,
        // which leaves no references behind.
        legs.clear();
        for (auto& j : footR)
            if (j) legs.emplace_back(j->gameObject());
        ExplodeAllPartBaloons(legs);
        legs.clear();
        for (auto& j : footL)
            if (j) legs.emplace_back(j->gameObject());
        ExplodeAllPartBaloons(legs);
        legs.clear();
        startSequence(Fly());
    }
    // The timed release starts only if this hit made both clutches.
    if (madeRight && madeLeft) startSequence(RemoveChizJoints());
}

// ---------------------------------------------------------------------------------------------
// Show and hide, the enable switch

void Enemy::ChangeLayerRecursively(Transform* parent, int layerIndex) {
    if (!parent) return;
    for (Transform* child : parent->children()) {
        child->gameObject()->layer = layerIndex;
        ChangeLayerRecursively(child, layerIndex);
    }
}

// Showing also plays a growth from a tenth of full size over half a second; hiding only switches
// the meshes off and changes the layer, leaving scale and bodies alone.
void Enemy::SetActiveMeshes(bool value) {
    for (auto& m : balloonMeshes)
        if (m) m->setEnabled(value);
    if (value) {
        // All 15, the root too: physics moves nothing of the character while it grows.
        for (auto& body : rb)
            if (body) body->setKinematic(true);
        gameObject()->layer = kShownEnemyLayer;
        ChangeLayerRecursively(transform(), kShownEnemyLayer);
        transform()->setLocalScale(Vec3(0.1f));
        // The character may be destroyed while the tween runs, so the callback holds a Ref and
        // tests it before freeing the bodies.
        tween::scale(transform(), Vec3(1), 0.5f).onComplete([self = Ref<Enemy>(this)] {
            if (self)
                for (auto& body : self->rb)
                    if (body) body->setKinematic(false);
        });
    } else {
        gameObject()->layer = kHiddenEnemyLayer;
        ChangeLayerRecursively(transform(), kHiddenEnemyLayer);
    }
}

// This component is switched together with the controller and pursuit, so a false status stops the
// enemy's own update too.
void Enemy::ToggleApr(bool status) {
    if (apr) apr->setEnabled(status);
    if (auto* pursuit = gameObject()->getComponent<FollowPlayer>()) pursuit->setEnabled(status);
    setEnabled(status);
}

// ---------------------------------------------------------------------------------------------
// Ends

Sequence Enemy::Dead() {
    // Several paths can start this sequence, such as a fatal hit and a launch; the flag lets only
    // the first one through.
    if (dead) co_return;
    dead = true;
    GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (level && level->cameraVirtualRig && level->waypointInfo) level->waypointInfo->KillEnemy(PositionIndex, Id);
    co_await wait(0.2f);

    const Ref<GameObject> self(gameObject());
    ExplodeAllPartBaloons({&self, 1});
    // Position 0 and hand 0 search both arms from the shoulder down, so a weapon in either hand is
    // dropped.
    CheckWeapon(0, 0);
    if (apr) apr->ActivateRagdoll();
    StopTheWalk();
    // This wait runs beside the rest of the sequence: the parts freeze about 0.2 + 6.8 = 7 seconds
    // after death, while the object goes at about 0.2 + 0.8 + 15 = 16 seconds.
    startSequence(ToggleRigidbody(0, kPartTableSize, true, 6.8f));
    if (apr) apr->setEnabled(false);
    co_await wait(0.8f);

    ReportFallenOut();
    destroy(gameObject(), 15.0f);
}

void Enemy::StopTheWalk() {
    // The walk drives the root's velocity; left with it, a limp body slides on upright for a
    // second and reads as still walking. Falling and being thrown keep their own motion.
    for (Part p : {Part::Root, Part::Body})
        if (RigidBody* b = partEntry(rb, p)) {
            // Only the sideways speed is removed; the vertical part is kept so that a falling body
            // goes on falling.
            const Vec3 v = b->velocity();
            b->setVelocity(Vec3(0, v.y, 0));
        }
}

void Enemy::ReportFallenOut() {
    if (reported_) return;
    // Raised before the manager is called, so a report from the kill volume and one from the death
    // sequence cannot count the same enemy twice.
    reported_ = true;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->KillOneEnemy(_enemyData ? _enemyData->EnemyID : 0);
    if (!isHostage) gm->AutoRunThis(PositionIndex);
}

void Enemy::FallDown() { startSequence(Dead()); }

bool Enemy::HoldsPart(const GameObject* part) const {
    if (!part) return false;
    if (part == gameObject()) return true;
    for (int k = 0; k < kPartTableSize; ++k) {
        const RigidBody* body = partEntry(rb, partAt(k));
        if (!body || body->gameObject() != part) continue;
        // A limb part is held while every joint from the shoulder or hip down to it stands.
        const auto inChain = [&](Limb limb, const Chain& chain) -> int {
            for (int offset = 0; offset < kChainLength; ++offset)
                if (chainPart(limb, offset) == partAt(k)) {
                    for (int up = 0; up <= offset; ++up)
                        if (!chain[static_cast<std::size_t>(up)]) return 0;
                    return 1;
                }
            return -1;
        };
        const std::pair<Limb, const Chain*> limbs[] = {
            {Limb::RightArm, &handR}, {Limb::LeftArm, &handL}, {Limb::RightLeg, &footR}, {Limb::LeftLeg, &footL}};
        for (const auto& [limb, chain] : limbs)
            if (const int held = inChain(limb, *chain); held >= 0) return held == 1;
        return true; // root, body, head
    }
    return false;
}

void Enemy::MassiveImpact() {
    // This flag is separate from dead, so the first massive impact still reaches the controller of
    // a character that has already died; Dead then returns at once.
    if (_barrelImpact) return;
    _barrelImpact = true;
    if (apr) apr->BarrelImpact();
    startSequence(Dead());
}

// Lifts the character by moving its transform, so gravity is switched off on all its bodies,
// including inactive ones, and the root's velocity is held at zero to keep physics from adding
// motion of its own.
Sequence Enemy::Fly() {
    if (apr) apr->MoveOn = false;
    bodiesKept_.clear();
    gameObject()->getComponentsInChildren(bodiesKept_, true);
    for (RigidBody* b : bodiesKept_) b->setUseGravity(false);
    bodiesKept_.clear();
    float t = 2.0f;
    // The speed grows by 1 unit per second each second, from 5 to about 7 over the 2 seconds,
    // which makes a climb of about 12 units.
    float v = 5.0f;
    RigidBody* rootBody = partEntry(rb, Part::Root);
    if (rootBody) rootBody->setVelocity(Vec3(0));
    co_await wait(0.5f);
    bool deathStarted = false;
    while (t > 0) {
        const float dt = Time::deltaTime();
        if (rootBody) rootBody->setVelocity(Vec3(0));
        transform()->setPosition(transform()->position() + Vec3(0, v * dt, 0));
        t -= dt;
        v += dt;
        // Death starts halfway through the climb, about 1.5 seconds after the launch with the
        // opening wait counted in. The flag keeps later frames from starting it again.
        if (!deathStarted && t < 1.0f) {
            deathStarted = true;
            startSequence(Dead());
        }
        co_await nextFrame();
    }
    co_await nextFrame();
}

Sequence Enemy::RemoveChizJoints() {
    // The clutches hold for 4 seconds. The controller and each joint are tested afterwards because
    // any of them may be gone by then.
    co_await wait(4.0f);
    if (apr) {
        if (apr->rightHandChizJoint) destroy(apr->rightHandChizJoint.get());
        if (apr->leftHandChizJoint) destroy(apr->leftHandChizJoint.get());
    }
}

void Enemy::ExplodeAllPartBaloons(std::span<const Ref<GameObject>> parent) {
    // The kept lists are taken for the call (a balloon's burst that came back here would find
    // them empty, not half-used).
    std::vector<EnemyBaloonPart*> balloons = std::move(balloonsKept_);
    std::vector<EnemyBaloonPart*> all = std::move(allBalloonsKept_);
    balloons.clear();
    all.clear();
    // Only active balloons are collected, both here and in the wider search below. An empty parent
    // list finds nothing, so the call has no effect.
    for (const auto& p : parent)
        if (p) p->getComponentsInChildren(balloons, false);
    // Balloons that hold a part by their own joint hang elsewhere in the character; they go with
    // the part too (else a lost hand would stay hanging from them).
    if (!parent.empty()) {
        gameObject()->getComponentsInChildren(all, false);
        // Climbs from the tied part through its ancestors, so a balloon tied to a finger of a lost
        // hand counts as well as one tied to the hand itself.
        auto under = [&parent](const GameObject* part) {
            for (const Transform* t = part ? part->transform() : nullptr; t; t = t->parent())
                for (const auto& p : parent)
                    if (p && p.get() == t->gameObject()) return true;
            return false;
        };
        for (EnemyBaloonPart* b : all)
            if (std::find(balloons.begin(), balloons.end(), b) == balloons.end() && under(b->tiedPart()))
                balloons.push_back(b);
    }
    const int n = static_cast<int>(balloons.size());
    // Each balloon is told its place in the burst and the burst's size.
    for (int i = 0; i < n; ++i) balloons[static_cast<std::size_t>(i)]->Explode(i, n);
    // Handing the lists back keeps their reserved room for the next burst.
    balloonsKept_ = std::move(balloons);
    allBalloonsKept_ = std::move(all);
}

// Frees the bodies with no added delay, though the one tagged Root is passed over, and starts the
// fall probe: first after 1 second, then ten times a second.
void Enemy::InitFollow() {
    startSequence(ToggleRigidbody(0, kPartTableSize, false, 0.0f));
    invokeRepeating(&Enemy::IsGrounded, 1.0f, 0.1f);
}

void Enemy::IsGrounded() {
    if (falling || dead || !root) return;
    RaycastHit hit;
    if (!Physics::raycast(root->position(), Vec3(0, -1, 0), 1000.0f, hit, FallLayer)) return;
    // The probe looks straight down from the root, and the name of what it meets decides: any
    // surface but the world ground starts the count over.
    if (!hit.collider || hit.collider->gameObject()->name != WORDGROUND) {
        fallTest = 0;
        return;
    }
    fallTest += 1;
    // Ten ground hits at 0.1 second apart take about 0.9 seconds from first to last, so a brief
    // step over an edge is not taken for a fall. The falling flag then ends the probing, which
    // keeps the cube from being spawned twice.
    if (fallTest != 10) return;
    falling = true;
    if (FallingCube && Head) {
        if (GameObject* cube = instantiate(FallingCube, Head->position(), math::identity())) {
            fallCube = cube;
            // The sound cube is told whether it follows a boss, judged by a BossActions component
            // on this object.
            if (auto* sound = cube->getComponent<FallingSoundCube>())
                sound->Init(gameObject()->getComponent<BossActions>() != nullptr);
        }
    }
    showEmote(Emote::Nervous);
}

// Only level data is registered; hit points, the part table and the flags are filled in at run
// time. The names are the keys used in scene files, so renaming one here would cut it off from
// saved scenes.
RR_REGISTER_COMPONENT(Enemy, t) {
    t.field("_enemyData", &Enemy::_enemyData);
    t.field("handR", &Enemy::handR);
    t.field("handL", &Enemy::handL);
    t.field("footR", &Enemy::footR);
    t.field("footL", &Enemy::footL);
    t.field("balloonMeshes", &Enemy::balloonMeshes);
    t.field("hitRootKills", &Enemy::hitRootKills);
    t.field("isHostage", &Enemy::isHostage);
    t.field("Skeleton", &Enemy::Skeleton);
    t.field("FallLayer", &Enemy::FallLayer);
    t.field("FallingCube", &Enemy::FallingCube);
}

} // namespace rr
