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
#include "services/VibrationManager.h"
#include "weapon/GunMovement.h"

#include <algorithm>

namespace rr {

namespace {
constexpr int kShownLayer = 26;
constexpr int kHiddenLayer = 29;
constexpr int kParts = 15;

AudioClipRef pick(const std::vector<AudioClipRef>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<std::size_t>(Random::range(0, static_cast<int>(clips.size())))];
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Life

void Enemy::awake() {
    if (!changeFace) changeFace = gameObject()->getComponentInChildren<ChangeFace>(true);
    if (!emoteController) emoteController = gameObject()->getComponentInChildren<EmoteController>(true);
}

void Enemy::start() {
    jointForce = 1;
    startSequence(SetUp());
}

Sequence Enemy::SetUp() {
    apr = gameObject()->getComponent<APRController>();
    footHit = {false, false};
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
    if (pursuit && rig && apr && apr->Body && PositionIndex >= 0 &&
        PositionIndex < static_cast<int>(rig->waypoints.size()) && rig->waypoints[static_cast<std::size_t>(PositionIndex)]) {
        pursuit->maxDistance = math::distance(apr->Body->transform()->position(),
                                              rig->waypoints[static_cast<std::size_t>(PositionIndex)]->position()) +
                               5.0f;
    }
}

Sequence Enemy::Register() {
    co_await wait(0.1f);
    if (!isHostage && GameManager::instance) GameManager::instance->InitDic(PositionIndex);
}

void Enemy::InitRb(const std::vector<Ref<RigidBody>>& parts) {
    rb = parts;
    if (rb.size() > 2 && rb[2]) Head = rb[2]->transform();
    if (!rb.empty() && rb[0]) root = rb[0]->transform();
    fillChainsFromParts();
}

void Enemy::fillChainsFromParts() {
    auto fill = [&](std::array<Ref<ConfigurableJoint>, 3>& chain, int first) {
        for (int k = 0; k < 3; ++k) {
            if (chain[static_cast<std::size_t>(k)]) continue;
            const int part = first + k;
            if (part < static_cast<int>(rb.size()) && rb[static_cast<std::size_t>(part)])
                chain[static_cast<std::size_t>(k)] = rb[static_cast<std::size_t>(part)]->gameObject()->getComponent<ConfigurableJoint>();
        }
    };
    fill(handR, 3);
    fill(handL, 6);
    fill(footR, 9);
    fill(footL, 12);
}

void Enemy::update() {
    if (dead) return;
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
    if (heading == PositionIndex && !playerDirectSoundPlayed) {
        playerDirectSoundPlayed = true;
        if (_enemyData && !_enemyData->playerDirectSFX.empty()) {
            PlaySound(pick(_enemyData->playerDirectSFX));
            log::info("souund of player direct played!");
        }
    } else if (PositionIndex == heading - 1 && !playerMoveOnSoundPlayed) {
        playerMoveOnSoundPlayed = true;
        if (_enemyData && !_enemyData->playerMoveOnSFX.empty()) {
            PlaySound(pick(_enemyData->playerMoveOnSFX));
            log::info("souund of player move on played!");
        }
    }
}

void Enemy::onDisable() {
    // A character switched off by the kill volume never reaches the end of its death sequence.
    if (dead) ReportFallenOut();
}

void Enemy::PlaySound(const AudioClipRef& clip) {
    if (!clip) return;
    auto* source = gameObject()->addComponent<AudioSource>();
    source->clip = clip;
    source->spatialBlend = 0.6f;
    source->play();
    startSequence(DestroyAudioSource(Ref<Component>(source), clip->length()));
}

Sequence Enemy::DestroyAudioSource(Ref<Component> source, float after) {
    co_await wait(after);
    if (source) destroy(source.get());
}

// ---------------------------------------------------------------------------------------------
// Small shared steps of the hits

void Enemy::DoTheCameraCall() {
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
    if (VibrationManager::instance) VibrationManager::instance->DoVibrate(0);
}

void Enemy::hitParticle(Transform* hitPoint, Color c) {
    if (GameManager::instance) GameManager::instance->HitDeadPrt(hitPoint, 1, c, Skeleton);
    // The kind's hit sounds make every hit land audibly.
    if (_enemyData && !_enemyData->HitSFX.empty()) PlaySound(pick(_enemyData->HitSFX));
}

std::vector<Ref<GameObject>> Enemy::loseLimb(std::array<Ref<ConfigurableJoint>, 3>& chain, int offset) {
    std::vector<Ref<GameObject>> lost;
    for (int pos = offset; pos < 3; ++pos) {
        ConfigurableJoint* j = chain[static_cast<std::size_t>(pos)].get();
        if (!j) continue;
        lost.emplace_back(j->gameObject());
        destroy(j);
    }
    return lost;
}

void Enemy::setKinematicRange(int st, int en, bool toggle) {
    for (int i = std::max(0, st); i < en && i < static_cast<int>(rb.size()); ++i) {
        RigidBody* body = rb[static_cast<std::size_t>(i)].get();
        if (body && !body->gameObject()->compareTag("Root")) body->setKinematic(toggle);
    }
}

Sequence Enemy::ToggleRigidbody(int st, int en, bool toggle, float delay) {
    co_await wait(delay);
    setKinematicRange(st, en, toggle);
}

void Enemy::CheckWeapon(int strIndex, int handId) {
    auto walk = [&](std::array<Ref<ConfigurableJoint>, 3>& chain) {
        for (int pos = std::max(0, strIndex); pos <= 2; ++pos) {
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

void Enemy::HandHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor) {
    if (dead) return;
    DoTheCameraCall();
    showGesture(FaceGesture::Sad);
    vibrateLight();
    hitParticle(hitPoint, prtColor);

    index = 0;
    rbIndex = 0;
    const bool right = tag == HandR;
    int offset;
    int* hp;
    std::array<Ref<ConfigurableJoint>, 3>* chain;
    if (right) {
        rbIndex = 3;
        hp = &HandRHp;
        chain = &handR;
        offset = name == APR_LowerRightArm ? 1 : name == APR_RightHand ? 2 : 0;
    } else {
        rbIndex = 6;
        hp = &HandLHp;
        chain = &handL;
        offset = name == APR_LowerLeftArm ? 1 : name == APR_LeftHand ? 2 : 0;
    }
    index = static_cast<std::uint16_t>(offset);
    *hp -= 1;
    std::vector<Ref<GameObject>> lostParts;
    const bool lost = *hp <= 0;
    if (lost) {
        lostParts = loseLimb(*chain, offset);
        CheckWeapon(offset, right ? 1 : 2);
    }
    ExplodeAllPartBaloons(lostParts);
    if (!lost) return;
    index = static_cast<std::uint16_t>(3 - offset);
    rbIndex = static_cast<std::uint16_t>(rbIndex + offset);
    showEmote(Emote::Angry);
    startSequence(ToggleRigidbody(rbIndex, rbIndex + index, true, 6.0f));
}

void Enemy::FootHit(Transform* hitPoint, const std::string& tag, const std::string& name, Color prtColor) {
    if (dead) return;
    DoTheCameraCall();
    showGesture(FaceGesture::Angry);
    vibrateLight();
    hitParticle(hitPoint, prtColor);

    index = 0;
    rbIndex = 0;
    const bool right = tag == FootR;
    int offset;
    int* hp;
    std::array<Ref<ConfigurableJoint>, 3>* chain;
    if (right) {
        rbIndex = 9;
        hp = &FootRHp;
        chain = &footR;
        offset = name == APR_LowerRightLeg ? 1 : name == APR_RightFoot ? 2 : 0;
    } else {
        rbIndex = 12;
        hp = &FootLHp;
        chain = &footL;
        offset = name == APR_LowerLeftLeg ? 1 : name == APR_LeftFoot ? 2 : 0;
    }
    index = static_cast<std::uint16_t>(offset);
    *hp -= 1;
    std::vector<Ref<GameObject>> lostParts;
    const bool lost = *hp <= 0;
    if (lost) lostParts = loseLimb(*chain, offset);
    footHit[right ? 0 : 1] = true;

    const GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (level && level->stayAliveFootless) return;
    ExplodeAllPartBaloons(lostParts);
    if (!lost) return;
    if (footHit[0] && footHit[1]) {
        startSequence(Dead());
        return;
    }
    index = static_cast<std::uint16_t>(3 - offset);
    rbIndex = static_cast<std::uint16_t>(rbIndex + offset);
    showEmote(Emote::Angry);
    startSequence(ToggleRigidbody(rbIndex, rbIndex + index, true, 6.0f));
}

void Enemy::Hit(Transform* hitPoint, ConfigurableJoint* conf, Color prtColor) {
    if (dead) return;
    DoTheCameraCall();
    showEmote(Emote::Angry);
    showGesture(FaceGesture::Angry);
    vibrateLight();
    BodyHp -= 1;
    hitParticle(hitPoint, prtColor);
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
        const auto category = static_cast<ObjectPoolerInfo::ObjectType>(Random::range(10, 14));
        if (GameObject* praise = pool->GetObject(category); praise && Head) {
            const bool odd = Random::range(0, 100) % 2 == 1;
            const float camY = UiManager::instance ? UiManager::instance->GetCameraY() : 0.0f;
            praise->transform()->setPosition(Head->position() + (odd ? Vec3(-1, 1, 0) : Vec3(1, 1, 0)));
            const float tilt = odd ? 35.0f : -35.0f;
            // GetCameraY reads 0..360; an angle within 30 degrees of straight ahead tilts about z.
            const float absAngle = std::fabs(camY > 180.0f ? camY - 360.0f : camY);
            const Vec3 euler = absAngle <= 30.0f ? Vec3(0, 0, tilt) : Vec3(tilt, 0, 0);
            tween::localRotate(praise->transform(), math::euler(euler), 0.01f);
            for (Transform* child : praise->transform()->children())
                tween::localRotate(child, math::euler(0, camY, 0), 0.01f);
            praise->setActive(true);
        }
    }
    if (conf) destroy(conf);
    if (rb.size() > 2 && rb[2]) rb[2]->addForce(-rb[2]->transform()->forward() * 15.0f, ForceMode::Impulse);
    startSequence(Dead());
}

void Enemy::HitRoot() {
    if (dead) return;
    DoTheCameraCall();
    showGesture(FaceGesture::Sad);
    showEmote(Emote::Shocked);

    APRController* controller = apr.get();
    RigidBody* anchorBody = controller && controller->roothandRB ? controller->roothandRB->getComponent<RigidBody>() : nullptr;
    auto clutch = [&](RigidBody* hand, Vec3 connectedAnchor, Vec3 anchor) -> ConfigurableJoint* {
        if (!hand) return nullptr;
        auto* j = hand->gameObject()->addComponent<ConfigurableJoint>();
        j->connectedBody = anchorBody;
        j->autoConfigureConnectedAnchor = false;
        j->connectedAnchor = connectedAnchor;
        j->anchor = anchor;
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        return j;
    };
    bool madeRight = false, madeLeft = false;
    if (controller && handR[2]) {
        controller->rightHandChizJoint = clutch(controller->RightHand.get(), Vec3(0.41f, 0.69f, 0), Vec3(0, 0.5f, 0));
        madeRight = static_cast<bool>(controller->rightHandChizJoint);
    }
    if (controller && handL[2]) {
        controller->leftHandChizJoint = clutch(controller->LeftHand.get(), Vec3(-0.12f, 0.38f, 0), Vec3(0, -0.5f, 0));
        madeLeft = static_cast<bool>(controller->leftHandChizJoint);
    }
    if (hitRootKills) {
        std::vector<Ref<GameObject>> legs;
        for (auto& j : footR)
            if (j) legs.emplace_back(j->gameObject());
        ExplodeAllPartBaloons(legs);
        legs.clear();
        for (auto& j : footL)
            if (j) legs.emplace_back(j->gameObject());
        ExplodeAllPartBaloons(legs);
        startSequence(Fly());
    }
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

void Enemy::SetActiveMeshes(bool value) {
    for (auto& m : balloonMeshes)
        if (m) m->setEnabled(value);
    if (value) {
        // All 15, the root too: physics moves nothing of the character while it grows.
        for (auto& body : rb)
            if (body) body->setKinematic(true);
        gameObject()->layer = kShownLayer;
        ChangeLayerRecursively(transform(), kShownLayer);
        transform()->setLocalScale(Vec3(0.1f));
        tween::scale(transform(), Vec3(1), 0.5f).onComplete([self = Ref<Enemy>(this)] {
            if (self)
                for (auto& body : self->rb)
                    if (body) body->setKinematic(false);
        });
    } else {
        gameObject()->layer = kHiddenLayer;
        ChangeLayerRecursively(transform(), kHiddenLayer);
    }
}

void Enemy::ToggleApr(bool status) {
    if (apr) apr->setEnabled(status);
    if (auto* pursuit = gameObject()->getComponent<FollowPlayer>()) pursuit->setEnabled(status);
    setEnabled(status);
}

// ---------------------------------------------------------------------------------------------
// Ends

Sequence Enemy::Dead() {
    if (dead) co_return;
    dead = true;
    GX_LevelInfo* level = GX_LevelInfo::instance.get();
    if (level && level->cameraVirtualRig && level->waypointInfo) level->waypointInfo->KillEnemy(PositionIndex, Id);
    co_await wait(0.2f);

    ExplodeAllPartBaloons({Ref<GameObject>(gameObject())});
    CheckWeapon(0, 0);
    if (apr) apr->ActivateRagdoll();
    startSequence(ToggleRigidbody(0, kParts, true, 6.8f));
    if (apr) apr->setEnabled(false);
    co_await wait(0.8f);

    ReportFallenOut();
    destroy(gameObject(), 15.0f);
}

void Enemy::ReportFallenOut() {
    if (reported_) return;
    reported_ = true;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->KillOneEnemy(_enemyData ? _enemyData->EnemyID : 0);
    if (!isHostage) gm->AutoRunThis(PositionIndex);
}

void Enemy::FallDown() { startSequence(Dead()); }

void Enemy::MassiveImpact() {
    if (_barrelImpact) return;
    _barrelImpact = true;
    if (apr) apr->BarrelImpact();
    startSequence(Dead());
}

Sequence Enemy::Fly() {
    if (apr) apr->MoveOn = false;
    std::vector<RigidBody*> bodies;
    gameObject()->getComponentsInChildren(bodies, true);
    for (RigidBody* b : bodies) b->setUseGravity(false);
    float t = 2.0f;
    float v = 5.0f;
    RigidBody* rootBody = !rb.empty() ? rb[0].get() : nullptr;
    if (rootBody) rootBody->setVelocity(Vec3(0));
    co_await wait(0.5f);
    bool deathStarted = false;
    while (t > 0) {
        const float dt = Time::deltaTime();
        if (rootBody) rootBody->setVelocity(Vec3(0));
        transform()->setPosition(transform()->position() + Vec3(0, v * dt, 0));
        t -= dt;
        v += dt;
        if (!deathStarted && t < 1.0f) {
            deathStarted = true;
            startSequence(Dead());
        }
        co_await nextFrame();
    }
    co_await nextFrame();
}

Sequence Enemy::RemoveChizJoints() {
    co_await wait(4.0f);
    if (apr) {
        if (apr->rightHandChizJoint) destroy(apr->rightHandChizJoint.get());
        if (apr->leftHandChizJoint) destroy(apr->leftHandChizJoint.get());
    }
}

void Enemy::ExplodeAllPartBaloons(const std::vector<Ref<GameObject>>& parent) {
    std::vector<EnemyBaloonPart*> balloons;
    for (const auto& p : parent)
        if (p) p->getComponentsInChildren(balloons, false);
    // Balloons that hold a part by their own joint hang elsewhere in the character; they go with
    // the part too (else a lost hand would stay hanging from them).
    if (!parent.empty()) {
        std::vector<EnemyBaloonPart*> all;
        gameObject()->getComponentsInChildren(all, false);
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
    for (int i = 0; i < n; ++i) balloons[static_cast<std::size_t>(i)]->Explode(i, n);
}

void Enemy::InitFollow() {
    startSequence(ToggleRigidbody(0, kParts, false, 0.0f));
    invokeRepeating(&Enemy::IsGrounded, 1.0f, 0.1f);
}

void Enemy::IsGrounded() {
    if (falling || dead || !root) return;
    RaycastHit hit;
    if (!Physics::raycast(root->position(), Vec3(0, -1, 0), 1000.0f, hit, FallLayer)) return;
    if (!hit.collider || hit.collider->gameObject()->name != WORDGROUND) {
        fallTest = 0;
        return;
    }
    fallTest += 1;
    if (fallTest != 10) return;
    falling = true;
    if (FallingCube && Head) {
        if (GameObject* cube = instantiate(FallingCube, Head->position(), math::identity())) {
            fallCube = cube;
            if (auto* sound = cube->getComponent<FallingSoundCube>())
                sound->Init(gameObject()->getComponent<BossActions>() != nullptr);
        }
    }
    showEmote(Emote::Nervous);
}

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
