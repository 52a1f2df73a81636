#include "enemies/APRController.h"

#include "enemies/Enemy.h"
#include "enemies/FollowPlayer.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
#include "services/GameConstants.h"

#include <cmath>
#include <string>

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

// The tables are built as the controller wakes, which for a character kept switched off (a cut
// scene's ragdolls) is in play: their room is made with the controller.
APRController::APRController() {
    configurableJoint.reserve(kBodyPartCount);
    rb.reserve(kPartTableSize);
}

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

    // Rest targets of the body, head, arm and leg joints (Body to LowerLeftLeg).
    const std::pair<BodyParts, Quat*> targets[] = {
        {BodyParts::Body, &BodyTarget},
        {BodyParts::Head, &HeadTarget},
        {BodyParts::UpperRightArm, &UpperRightArmTarget},
        {BodyParts::LowerRightArm, &LowerRightArmTarget},
        {BodyParts::UpperLeftArm, &UpperLeftArmTarget},
        {BodyParts::LowerLeftArm, &LowerLeftArmTarget},
        {BodyParts::UpperRightLeg, &UpperRightLegTarget},
        {BodyParts::LowerRightLeg, &LowerRightLegTarget},
        {BodyParts::UpperLeftLeg, &UpperLeftLegTarget},
        {BodyParts::LowerLeftLeg, &LowerLeftLegTarget}};
    for (const auto& [part, target] : targets)
        if (ConfigurableJoint* j = joint(part)) *target = j->targetRotation;

    // Our ropes are drawn, not simulated against bodies, so the parts carry no rope adapters
    // that would need removing here.

    if (Enemy* enemy = gameObject()->getComponent<Enemy>()) enemy->InitRb(rb);
    roothandRB = nullptr;
    if (Root)
        if (Transform* anchor = Root->transform()->getChild(1)) roothandRB = anchor->gameObject();

    groundMask_ = LayerMask::of({"Ground"});
    warnMissingParts();
}

void APRController::warnSetUp(const std::string& what) const {
    const GameObject* self = gameObject();
    if (self->templateName.empty())
        log::warningOn(self, "character: {}", what);
    else
        log::warningOn(self, "character template \"{}\": {}", self->templateName, what);
}

void APRController::warnMissingParts() const {
    for (int i = 0; i < kBodyPartCount; ++i) {
        const BodyParts b = bodyPartAt(i);
        if (!APR_Parts[std::size_t(i)])
            warnSetUp(format("no part object for {} (the controller skips it)", bodyPartName(b)));
        else if (!configurableJoint[std::size_t(i)])
            warnSetUp(format("part {} has no configurable joint (nothing drives it)", APR_Parts[std::size_t(i)]->name));
    }
    for (int i = 0; i < kPartTableSize; ++i) {
        const Part p = partAt(i);
        if (!rb[std::size_t(i)]) {
            warnSetUp(format("child {} is not a part with a rigid body; the part table wants {} there", i, partName(p)));
            continue;
        }
        // The hands' joints are not the controller's, but the enemy's limb chains end in them.
        if ((p == Part::RightHand || p == Part::LeftHand) && !rb[std::size_t(i)]->gameObject()->getComponent<ConfigurableJoint>())
            warnSetUp(format("part {} has no configurable joint (its arm cannot lose it)", partName(p)));
    }
    if (!RightHand) warnSetUp("no RightHand body (no right hand clutch on a root hit)");
    if (!LeftHand) warnSetUp("no LeftHand body (no left hand clutch on a root hit)");
    if (Root && !LockHelper) warnSetUp(format("part {} has no first child to aim the lock-on with", Root->name));
    if (Root && !(roothandRB && roothandRB->getComponent<RigidBody>()))
        warnSetUp(format("part {} has no second child with a rigid body to anchor the hand clutches", Root->name));
}

void APRController::start() {
    StunEffect = nullptr;
    if (Head)
        if (Transform* holder = Head->transform()->getChild(0))
            if (Transform* effect = holder->getChild(0)) StunEffect = effect->gameObject();
    if (Head && !StunEffect) warnSetUp(format("part {} has no stun effect (its first child's first child)", Head->name));
    if (Head && !Head->transform()->getChild(1))
        warnSetUp(format("part {} has no second child to mark the end of its idle sway", Head->name));
    startSequence(IdleSway());
}

Sequence APRController::IdleSway() {
    co_await wait(1.0f);
    RigidBody* head = partEntry(rb, Part::Head);
    Transform* marker = Head ? Head->transform()->getChild(1) : nullptr;
    if (!head || !marker) co_return;
    // The sway is a motion of the head against the torso. While the body stands where it stood
    // when the sway began, the head goes to exactly the points between its position then and
    // the marker's; once the body has moved (pushed, launched, walking before the sway was
    // stopped) the points move with the torso, so the head never holds the body back in the
    // world. A limp body is not posed at all.
    // The tween ends by itself when the head's body is destroyed, so the raw pointer is safe.
    Transform* torso = Body ? Body->transform() : nullptr;
    swayTorso_ = torso;
    swayTorsoStart_ = torso ? torso->position() : Vec3(0);
    swayTorsoStartInverse_ = torso ? glm::inverse(torso->rotation()) : Quat(1, 0, 0, 0);
    tween::to(
        head, [head] { return head->position(); },
        [head, self = Ref<APRController>(this)](Vec3 p) {
            const APRController* controller = self.get();
            if (!controller || controller->isRagdoll) return;
            if (const Transform* t = controller->swayTorso_.get())
                p = t->position() + t->rotation() * (controller->swayTorsoStartInverse_ * (p - controller->swayTorsoStart_));
            head->movePosition(p);
        },
        marker->position(), 1.0f)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Yoyo)
        .setId(tween_id::EnemyHeadSway);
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

void APRController::setDrives(BodyParts part, const JointDrive& drive) {
    ConfigurableJoint* j = joint(part);
    if (!j) return;
    j->setAngularXDrive(drive);
    j->setAngularYZDrive(drive);
}

void APRController::setDrives(BodyParts first, BodyParts last, const JointDrive& drive) {
    for (int i = jointIndex(first); i <= jointIndex(last); ++i) setDrives(bodyPartAt(i), drive);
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
    setDrives(BodyParts::Root, DriveOff);
    setDrives(BodyParts::Head, BodyParts::LeftFoot, DriveOff);
}

void APRController::DeactivateRagdoll() {
    isRagdoll = false;
    balanced = true;
    setDrives(BodyParts::Root, BalanceOn);
    setDrives(BodyParts::Head, BodyParts::LeftFoot, PoseOn);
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
    tween::kill(tween_id::EnemyHeadSway);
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
        if (isRagdoll) setDrives(BodyParts::UpperRightLeg, BodyParts::LeftFoot, PoseOn);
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

void APRController::bend(BodyParts part, float amount) {
    ConfigurableJoint* j = joint(part);
    if (!j) return;
    // Only x grows and the result is not normalised: the drive normalises it, and the bends of
    // a step add up to a lift that grows with the step's length.
    Quat t = j->targetRotation;
    t.x += amount * StepHeight;
    j->setTargetRotation(t);
}

void APRController::easeToward(BodyParts part, const Quat& rest, float fraction) {
    if (ConfigurableJoint* j = joint(part)) j->setTargetRotation(lerpRotation(j->targetRotation, rest, fraction));
}

// The gait indexes the part table with the feet's joint numbers, as this controller always has:
// the right foot's push lands on the right foot, the left foot's on the upper left leg. The walk
// (and the template's FeetMountForce) is tuned to that.
void APRController::pushFoot(BodyParts foot) {
    if (RigidBody* body = partEntry(rb, partAt(jointIndex(foot))))
        body->addForce(Vec3(0, -FeetMountForce * Time::fixedDeltaTime(), 0), ForceMode::Impulse);
}

void APRController::stepLeg(const Leg& leg, float dt) {
    if (leg.stepping) {
        leg.timer += dt;
        pushFoot(BodyParts::LeftFoot); // either leg's step presses that same body (see pushFoot)
        if (WalkForward) {
            bend(leg.upper, 0.09f);
            bend(leg.lower, -0.09f * 2);
            bend(leg.otherUpper, -0.12f * 0.5f);
        }
        if (leg.timer > StepDuration) {
            leg.timer = 0;
            leg.stepping = false;
            if (WalkForward) leg.otherStepping = true;
        }
        return;
    }
    easeToward(leg.upper, leg.upperRest, dt * leg.upperEase);
    easeToward(leg.lower, leg.lowerRest, dt * leg.lowerEase);
    if (joint(BodyParts::RightFoot)) pushFoot(BodyParts::RightFoot);
    if (joint(BodyParts::LeftFoot)) pushFoot(BodyParts::LeftFoot);
}

void APRController::Walking() {
    if (inAir) return;
    const float dt = Time::fixedDeltaTime();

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

    // The right leg first: a right step that ends here hands over to the left leg, which then
    // steps in this same physics step.
    stepLeg({StepRight, Step_R_timer, StepLeft, BodyParts::UpperRightLeg, BodyParts::LowerRightLeg,
             BodyParts::UpperLeftLeg, UpperRightLegTarget, LowerRightLegTarget, 8, 17},
            dt);
    stepLeg({StepLeft, Step_L_timer, StepRight, BodyParts::UpperLeftLeg, BodyParts::LowerLeftLeg,
             BodyParts::UpperRightLeg, UpperLeftLegTarget, LowerLeftLegTarget, 7, 18},
            dt);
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
