#include "enemies/APRController.h"

#include "enemies/Enemy.h"
#include "enemies/FollowPlayer.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateReset.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

#include <cmath>

namespace rr {

namespace {

// Spring of the limp drive: the limbs keep a little shape as the body falls.
constexpr float kLimpSpring = 25;
// A limp body gets up only when its root is slower than this, units per second.
constexpr float kGetUpSpeed = 1;
// How long the jump impulse is kept up, seconds.
constexpr float kJumpTime = 0.2f;
constexpr float kStunTime = 4;

// Componentwise blend of two rotations along the shorter way, normalised: the cheap
// interpolation the gait uses to let a leg fall back to rest.
Quat lerpRotation(const Quat& a, const Quat& b, float t) {
    t = math::clamp01(t);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;
    Quat q(a.w + (s * b.w - a.w) * t, a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t);
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return len > 1e-6f ? q / len : b;
}

JointDrive makeDrive(float spring) {
    JointDrive d;
    d.positionSpring = spring;
    d.positionDamper = 0;
    d.maximumForce = kInfinity;
    return d;
}

} // namespace

// --- Set-up -----------------------------------------------------------------------------------

void APRController::awake() { PlayerSetup(); }

void APRController::PlayerSetup() {
    MoveOnBackup = false;
    inStress = false;

    BalanceOn = makeDrive(balanceStrength);
    PoseOn = makeDrive(limbStrength);
    DriveOff = makeDrive(kLimpSpring);

    APR_Parts = {Root,         Body,          Head,          UpperRightArm, LowerRightArm,
                 UpperLeftArm, LowerLeftArm,  UpperRightLeg, LowerRightLeg, UpperLeftLeg,
                 LowerLeftLeg, RightFoot,     LeftFoot};

    LockHelper = Root ? Root->transform()->getChild(0) : nullptr;

    configurableJoint.assign(kBodyPartCount, nullptr);
    for (int i = 0; i < kBodyPartCount; ++i)
        if (GameObject* part = APR_Parts[std::size_t(i)].get())
            configurableJoint[std::size_t(i)] = part->getComponent<ConfigurableJoint>();

    rb.assign(kPartTableSize, nullptr);
    for (int i = 0; i < kPartTableSize; ++i)
        if (Transform* child = transform()->getChild(i)) rb[std::size_t(i)] = child->gameObject()->getComponent<RigidBody>();
    rootBody_ = Root ? Root->getComponent<RigidBody>() : nullptr;

    Quat* const targets[] = {&BodyTarget,         &HeadTarget,          &UpperRightArmTarget, &LowerRightArmTarget,
                             &UpperLeftArmTarget, &LowerLeftArmTarget,  &UpperRightLegTarget, &LowerRightLegTarget,
                             &UpperLeftLegTarget, &LowerLeftLegTarget};
    for (int i = 1; i <= 10; ++i)
        if (ConfigurableJoint* j = joint(i)) *targets[i - 1] = j->targetRotation;

    // Our ropes are drawn, not simulated against bodies, so the parts carry no rope adapters
    // that would need removing here.

    if (Enemy* enemy = gameObject()->getComponent<Enemy>()) enemy->InitRb(rb);
    roothandRB = nullptr;
    if (Root)
        if (Transform* anchor = Root->transform()->getChild(1)) roothandRB = anchor->gameObject();

    groundMask_ = LayerMask::of({"Ground"});
}

void APRController::start() {
    StunEffect = nullptr;
    if (Head)
        if (Transform* holder = Head->transform()->getChild(0))
            if (Transform* effect = holder->getChild(0)) StunEffect = effect->gameObject();
    startSequence(IdleSway());
}

Sequence APRController::IdleSway() {
    co_await wait(1.0f);
    RigidBody* head = rb.size() > 2 ? rb[2].get() : nullptr;
    Transform* marker = Head ? Head->transform()->getChild(1) : nullptr;
    if (!head || !marker) co_return;
    // The sway is a motion of the head against the torso. While the body stands where it stood
    // when the sway began, the head goes to exactly the points between its position then and
    // the marker's; once the body has moved (pushed, launched, walking before the sway was
    // stopped) the points move with the torso, so the head never holds the body back in the
    // world. A limp body is not posed at all.
    // The tween ends by itself when the head's body is destroyed, so the raw pointer is safe.
    Transform* torso = Body ? Body->transform() : nullptr;
    const Vec3 torsoStart = torso ? torso->position() : Vec3(0);
    const Quat torsoStartInverse = torso ? glm::inverse(torso->rotation()) : Quat(1, 0, 0, 0);
    tween::to(
        head, [head] { return head->position(); },
        [head, self = Ref<APRController>(this), torsoRef = Ref<Transform>(torso), torsoStart,
         torsoStartInverse](Vec3 p) {
            const APRController* controller = self.get();
            if (!controller || controller->isRagdoll) return;
            if (const Transform* t = torsoRef.get())
                p = t->position() + t->rotation() * (torsoStartInverse * (p - torsoStart));
            head->movePosition(p);
        },
        marker->position(), 1.0f)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Yoyo)
        .setId(kIdleSwayTweenId);
}

// --- Hooks ------------------------------------------------------------------------------------

bool APRController::acting() const {
    const GameManager* gm = GameManager::instance.get();
    return gm && gm->enableARP && MoveOn;
}

void APRController::update() {
    if (!acting()) return;
    MoveForwardBackward();
    if (!WalkForward) ResetWalkCycle();
    GroundCheck();
    if (lockOnBool) LockOnPlayer();
}

void APRController::fixedUpdate() {
    if (!acting()) return;
    Walking();
    ResetPlayerPose();
}

// --- Joints -----------------------------------------------------------------------------------

ConfigurableJoint* APRController::joint(int index) const {
    if (index < 0 || index >= static_cast<int>(configurableJoint.size())) return nullptr;
    return configurableJoint[std::size_t(index)].get();
}

ConfigurableJoint* APRController::joint(BodyParts part) const { return joint(static_cast<int>(part)); }

void APRController::setDrives(int jointIndex, const JointDrive& drive) {
    ConfigurableJoint* j = joint(jointIndex);
    if (!j) return;
    j->setAngularXDrive(drive);
    j->setAngularYZDrive(drive);
}

// --- Balance ----------------------------------------------------------------------------------

void APRController::GroundCheck() {
    GameObject* root = Root.get();
    if (!root) return;
    const Transform* t = root->transform();
    const bool overGround = Physics::raycast(t->position(), -t->up(), balanceHeight, groundMask_);
    if (overGround && !inAir && !isJumping) {
        if (balanced) {
            if (isRagdoll) DeactivateRagdoll();
            return;
        }
        const float speed = rootBody_ ? math::magnitude(rootBody_->velocity()) : 0.0f;
        if (speed < kGetUpSpeed && autoGetUpWhenPossible) {
            balanced = true;
            if (isRagdoll) DeactivateRagdoll();
            return;
        }
    } else if (!overGround) {
        balanced = false;
        if (!isRagdoll) ActivateRagdoll();
        return;
    }
    if (balanced && isRagdoll) DeactivateRagdoll();
    else if (!balanced && !isRagdoll) ActivateRagdoll();
}

void APRController::ActivateRagdoll() {
    isRagdoll = true;
    balanced = false;
    // The body joint keeps its template drive: the torso stays set on the hips.
    setDrives(static_cast<int>(BodyParts::Root), DriveOff);
    for (int i = static_cast<int>(BodyParts::Head); i <= static_cast<int>(BodyParts::LeftFoot); ++i) setDrives(i, DriveOff);
}

void APRController::DeactivateRagdoll() {
    isRagdoll = false;
    balanced = true;
    setDrives(static_cast<int>(BodyParts::Root), BalanceOn);
    for (int i = static_cast<int>(BodyParts::Head); i <= static_cast<int>(BodyParts::LeftFoot); ++i) setDrives(i, PoseOn);
    ResetPose = true;
}

void APRController::ResetPlayerPose() {
    if (!ResetPose || jumping) return;
    if (ConfigurableJoint* j = joint(BodyParts::Body)) j->setTargetRotation(BodyTarget);
    if (ConfigurableJoint* j = joint(BodyParts::UpperRightArm)) j->setTargetRotation(UpperRightArmTarget);
    if (ConfigurableJoint* j = joint(BodyParts::LowerRightArm)) j->setTargetRotation(LowerRightArmTarget);
    if (ConfigurableJoint* j = joint(BodyParts::UpperLeftArm)) j->setTargetRotation(UpperLeftArmTarget);
    if (ConfigurableJoint* j = joint(BodyParts::LowerLeftArm)) j->setTargetRotation(LowerLeftArmTarget);
    ResetPose = false;
}

void APRController::PlayerLanded() {
    if (inAir && !isJumping && !jumping) {
        inAir = false;
        ResetPose = true;
    }
}

void APRController::PlayerGetUpJumping() {
    if (!jumpAxisUsed) {
        if (!balanced) DeactivateRagdoll();
        else if (!inAir) jumping = true;
        jumpAxisUsed = true;
    }
    if (jumping) {
        isJumping = true;
        if (rootBody_ && Root) {
            const Vec3 lift = Root->transform()->up() * jumpForce;
            const Vec3 v = rootBody_->velocity();
            rootBody_->setVelocity(Vec3(v.x, lift.y, v.z));
        }
    }
    if (isJumping) {
        timer += Time::fixedDeltaTime();
        if (timer > kJumpTime) {
            timer = 0;
            jumping = false;
            isJumping = false;
            inAir = true;
        }
    }
}

void APRController::BarrelImpact() {
    if (dead) return;
    ActivateRagdoll();
    dead = true;
    const int broken = Random::range(8, 11);
    for (int i = 0; i < broken; ++i)
        if (ConfigurableJoint* j = joint(i)) destroy(j);
}

// --- Pursuit ----------------------------------------------------------------------------------

void APRController::InitLockOn(Transform* plr) {
    PLAYER = plr;
    lockOnBool = true;
}

void APRController::InitMove(Transform* plr) {
    tween::kill(kIdleSwayTweenId);
    PLAYER = plr;
    MoveOn = true;
}

void APRController::MoveStress() {
    if (inStress) return;
    inStress = true;
    lockOnBool = false;
    MoveOnBackup = MoveOn;
    MoveOn = false;
    if (StunEffect) StunEffect->setActive(true);
    startSequence(MoveStressDelay());
    if (FollowPlayer* follow = gameObject()->getComponent<FollowPlayer>()) follow->ToggleCheckPlayerDistance(false);
}

Sequence APRController::MoveStressDelay() {
    co_await wait(kStunTime);
    inStress = false;
    if (FollowPlayer* follow = gameObject()->getComponent<FollowPlayer>()) follow->ToggleCheckPlayerDistance(true);
    if (StunEffect) StunEffect->setActive(false);
    lockOnBool = true;
    MoveOn = MoveOnBackup;
}

void APRController::DecreaseMovementSpeed() {
    StepDuration += 0.05f;
    StepHeight -= 0.01f;
}

// --- Walking ----------------------------------------------------------------------------------

void APRController::MoveForwardBackward() {
    if (rootBody_ && Root) {
        const Vec3 f = Root->transform()->forward();
        const float k = moveSpeed * moveMultiplier;
        const Vec3 v = rootBody_->velocity();
        rootBody_->setVelocity(Vec3(f.x * k, v.y, f.z * k));
    }
    if (!WalkForward && !moveAxisUsed) {
        WalkForward = true;
        moveAxisUsed = true;
        // Walking off a limp start: the legs take their pose so they can step.
        if (isRagdoll)
            for (int i = static_cast<int>(BodyParts::UpperRightLeg); i <= static_cast<int>(BodyParts::LeftFoot); ++i)
                setDrives(i, PoseOn);
    }
}

void APRController::ResetWalkCycle() {
    Step_R_timer = 0;
    Step_L_timer = 0;
    StepRight = false;
    StepLeft = false;
    Alert_Leg_Right = false;
    Alert_Leg_Left = false;
}

void APRController::bend(int jointIndex, float amount) {
    ConfigurableJoint* j = joint(jointIndex);
    if (!j) return;
    // Only x grows and the result is not normalised: the drive normalises it, and the bends of
    // a step add up to a lift that grows with the step's length.
    Quat t = j->targetRotation;
    t.x += amount * StepHeight;
    j->setTargetRotation(t);
}

void APRController::easeToward(int jointIndex, const Quat& rest, float fraction) {
    if (ConfigurableJoint* j = joint(jointIndex)) j->setTargetRotation(lerpRotation(j->targetRotation, rest, fraction));
}

void APRController::pushFoot(int partIndex) {
    if (partIndex < 0 || partIndex >= static_cast<int>(rb.size())) return;
    if (RigidBody* body = rb[std::size_t(partIndex)].get())
        body->addForce(Vec3(0, -FeetMountForce * Time::fixedDeltaTime(), 0), ForceMode::Impulse);
}

void APRController::Walking() {
    if (inAir) return;
    const float dt = Time::fixedDeltaTime();
    constexpr int kUpperRightLeg = static_cast<int>(BodyParts::UpperRightLeg);
    constexpr int kLowerRightLeg = static_cast<int>(BodyParts::LowerRightLeg);
    constexpr int kUpperLeftLeg = static_cast<int>(BodyParts::UpperLeftLeg);
    constexpr int kLowerLeftLeg = static_cast<int>(BodyParts::LowerLeftLeg);
    constexpr int kRightFoot = static_cast<int>(BodyParts::RightFoot);
    constexpr int kLeftFoot = static_cast<int>(BodyParts::LeftFoot);

    // The first step: whichever foot is behind (in world z) steps first. Both alerts stay set
    // while walking, so after this the legs take turns by timer.
    if (WalkForward && RightFoot && LeftFoot) {
        const float right = RightFoot->transform()->position().z;
        const float left = LeftFoot->transform()->position().z;
        if (right < left && !StepLeft && !Alert_Leg_Right) {
            StepRight = true;
            Alert_Leg_Right = true;
            Alert_Leg_Left = true;
        }
        if (right > left && !StepRight && !Alert_Leg_Left) {
            StepLeft = true;
            Alert_Leg_Right = true;
            Alert_Leg_Left = true;
        }
    }

    // Part-table entries 11 and 12 are the right foot and the upper left leg.
    if (StepRight) {
        Step_R_timer += dt;
        pushFoot(12);
        if (WalkForward) {
            bend(kUpperRightLeg, 0.09f);
            bend(kLowerRightLeg, -0.09f * 2);
            bend(kUpperLeftLeg, -0.12f * 0.5f);
        }
        if (Step_R_timer > StepDuration) {
            Step_R_timer = 0;
            StepRight = false;
            if (WalkForward) StepLeft = true;
        }
    } else {
        easeToward(kUpperRightLeg, UpperRightLegTarget, dt * 8);
        easeToward(kLowerRightLeg, LowerRightLegTarget, dt * 17);
        if (joint(kRightFoot)) pushFoot(11);
        if (joint(kLeftFoot)) pushFoot(12);
    }

    if (StepLeft) {
        Step_L_timer += dt;
        pushFoot(12);
        if (WalkForward) {
            bend(kUpperLeftLeg, 0.09f);
            bend(kLowerLeftLeg, -0.09f * 2);
            bend(kUpperRightLeg, -0.12f * 0.5f);
        }
        if (Step_L_timer > StepDuration) {
            Step_L_timer = 0;
            StepLeft = false;
            if (WalkForward) StepRight = true;
        }
    } else {
        easeToward(kUpperLeftLeg, UpperLeftLegTarget, dt * 7);
        easeToward(kLowerLeftLeg, LowerLeftLegTarget, dt * 18);
        if (joint(kRightFoot)) pushFoot(11);
        if (joint(kLeftFoot)) pushFoot(12);
    }
}

// --- Lock-on ----------------------------------------------------------------------------------

void APRController::LockOnPlayer() {
    Transform* helper = LockHelper.get();
    Transform* player = PLAYER.get();
    if (!helper || !player) return;
    helper->lookAt(player->position());
    Vec3 away = -helper->forward();
    away.y = 0;
    const Quat q = math::lookRotation(away);
    if (ConfigurableJoint* j = joint(BodyParts::Root))
        j->setTargetRotation(math::slerp(j->targetRotation, glm::inverse(q), Time::deltaTime() * turnSpeed));
}

// --- Scene-file fields ------------------------------------------------------------------------

RR_REGISTER_COMPONENT(APRController, t) {
    t.field("Root", &APRController::Root);
    t.field("Body", &APRController::Body);
    t.field("Head", &APRController::Head);
    t.field("UpperRightArm", &APRController::UpperRightArm);
    t.field("LowerRightArm", &APRController::LowerRightArm);
    t.field("UpperLeftArm", &APRController::UpperLeftArm);
    t.field("LowerLeftArm", &APRController::LowerLeftArm);
    t.field("UpperRightLeg", &APRController::UpperRightLeg);
    t.field("LowerRightLeg", &APRController::LowerRightLeg);
    t.field("UpperLeftLeg", &APRController::UpperLeftLeg);
    t.field("LowerLeftLeg", &APRController::LowerLeftLeg);
    t.field("RightFoot", &APRController::RightFoot);
    t.field("LeftFoot", &APRController::LeftFoot);
    t.field("RightHand", &APRController::RightHand);
    t.field("LeftHand", &APRController::LeftHand);
    t.field("balanceHeight", &APRController::balanceHeight);
    t.field("balanceStrength", &APRController::balanceStrength);
    t.field("limbStrength", &APRController::limbStrength);
    t.field("autoGetUpWhenPossible", &APRController::autoGetUpWhenPossible);
    t.field("jumpForce", &APRController::jumpForce);
    t.field("moveSpeed", &APRController::moveSpeed);
    t.field("turnSpeed", &APRController::turnSpeed);
    t.field("StepDuration", &APRController::StepDuration);
    t.field("StepHeight", &APRController::StepHeight);
    t.field("FeetMountForce", &APRController::FeetMountForce);
    t.action("MoveStress", &APRController::MoveStress);
    t.action("PlayerGetUpJumping", &APRController::PlayerGetUpJumping);
    t.action("ActivateRagdoll", &APRController::ActivateRagdoll);
    t.action("DeactivateRagdoll", &APRController::DeactivateRagdoll);
}

// Every level starts with its characters free to walk, even if the last one ended while a
// tutorial step held them still.
RR_RESET_ON_SCENE_LOAD { APRController::moveMultiplier = 1; }

} // namespace rr
