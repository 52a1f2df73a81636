#pragma once
// The active ragdoll of an enemy character. The 15 parts are rigid bodies held together by
// configurable joints; the controller keeps the body upright by pointing the joints' angular
// drives at target rotations, lets it go limp when it loses the ground, is killed or is blown
// apart, and stands it up again when it lies still over ground. Once pursuit starts it also
// walks: the root is driven along its facing, the legs step by bending their joint targets in
// turn, the feet are pressed down and the root joint turns toward the player.
//
// Everything in the frame and physics-step hooks waits for the game manager's enableARP (the
// play button) and for MoveOn (pursuit).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Joints.h"
#include "platform/scenefile/Assets.h"
#include "platform/sequence/Sequence.h"

#include <array>
#include <vector>

namespace rr {

class Enemy;
class FollowPlayer;
class GameObject;
class RigidBody;
class Transform;

// The 13 jointed parts; the value is the index into APRController::configurableJoint. The
// hands have no entry. Note that part-table (rb) indices differ: see kPartTableIndex.
enum class BodyParts {
    Root = 0,
    Body = 1,
    Head = 2,
    UpperRightArm = 3,
    LowerRightArm = 4,
    UpperLeftArm = 5,
    LowerLeftArm = 6,
    UpperRightLeg = 7,
    LowerRightLeg = 8,
    UpperLeftLeg = 9,
    LowerLeftLeg = 10,
    RightFoot = 11,
    LeftFoot = 12,
};
inline constexpr int kBodyPartCount = 13;
// Number of rigid bodies in a character's part table.
inline constexpr int kPartTableSize = 15;
// The part-table index of each BodyParts value.
inline constexpr std::array<int, kBodyPartCount> kPartTableIndex = {0, 1, 2, 3, 4, 6, 7, 9, 10, 12, 13, 11, 14};

// The tween id shared by every character's idle head sway.
inline constexpr int kIdleSwayTweenId = 820;

class APRController : public Component {
public:
    // --- The body (template references) ---
    Ref<GameObject> Root, Body, Head;
    Ref<GameObject> UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm;
    Ref<GameObject> UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg;
    Ref<GameObject> RightFoot, LeftFoot;
    Ref<RigidBody> RightHand, LeftHand;         // hand bodies; hand clutches are added on their objects

    // --- Built at set-up ---
    std::array<Ref<GameObject>, kBodyPartCount> APR_Parts;          // the 13 part objects, by BodyParts value
    std::vector<Ref<ConfigurableJoint>> configurableJoint;           // by BodyParts value; missing once destroyed
    std::vector<Ref<RigidBody>> rb;                                  // the 15 part bodies, in child order
    Ref<Transform> LockHelper;                                       // root's first child: aims at the player
    Ref<GameObject> roothandRB;                                      // root's second child: anchors the hand clutches
    Ref<ConfigurableJoint> rightHandChizJoint, leftHandChizJoint;    // hand clutches (made by the enemy's root hit)
    Ref<GameObject> StunEffect;                                      // shown above the head while stunned

    // --- Drives ---
    JointDrive BalanceOn;  // root while balanced
    JointDrive PoseOn;     // head and limbs while balanced
    JointDrive DriveOff;   // every switched joint while limp

    // Rest targets of joints 1 to 10, read from the joints at set-up.
    Quat BodyTarget{1, 0, 0, 0}, HeadTarget{1, 0, 0, 0};
    Quat UpperRightArmTarget{1, 0, 0, 0}, LowerRightArmTarget{1, 0, 0, 0};
    Quat UpperLeftArmTarget{1, 0, 0, 0}, LowerLeftArmTarget{1, 0, 0, 0};
    Quat UpperRightLegTarget{1, 0, 0, 0}, LowerRightLegTarget{1, 0, 0, 0};
    Quat UpperLeftLegTarget{1, 0, 0, 0}, LowerLeftLegTarget{1, 0, 0, 0};

    // --- Balance ---
    float balanceHeight = 2.5f;        // length of the ground probe below the root
    float balanceStrength = 5000;      // spring of BalanceOn
    float limbStrength = 500;          // spring of PoseOn
    bool autoGetUpWhenPossible = true; // a slow body over ground stands up by itself
    float jumpForce = 18;              // upward speed of a jump
    bool balanced = true;
    bool isRagdoll = false;            // the switched joints are on DriveOff
    bool ResetPose = false;            // restore the upper-body pose at the next physics step
    bool jumping = false, isJumping = false, inAir = false;
    bool jumpAxisUsed = false;         // the one jump has been used; never cleared
    float timer = 0;                   // seconds into the jump
    bool dead = false;                 // blown apart by a barrel

    // --- Walking, lock-on and stun ---
    Ref<Transform> PLAYER;             // the player's rig
    bool MoveOn = false;               // the controller acts; set when pursuit starts
    bool lockOnBool = false;           // turn toward PLAYER every frame
    bool inStress = false;             // stunned
    bool MoveOnBackup = false;         // MoveOn when the stun began
    float moveSpeed = 0;               // walking speed, units per second (each template sets it)
    // Speed factor shared by every character; 1 again at every scene load. The tutorial holds
    // everyone still with 0.
    static inline float moveMultiplier = 1;
    float turnSpeed = 6;
    float StepDuration = 0.2f;         // seconds per step
    float StepHeight = 1.7f;           // scale of the leg bends per physics step
    float FeetMountForce = 25;         // downward push on the feet
    bool WalkForward = false;
    bool moveAxisUsed = false;
    bool StepRight = false, StepLeft = false;
    bool Alert_Leg_Right = false, Alert_Leg_Left = false;
    float Step_R_timer = 0, Step_L_timer = 0;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // Builds the part tables, the joint list and the drives, and hands the part table to Enemy.
    void PlayerSetup();
    // The balance check: limp when the probe below the root misses the ground, held again when
    // it finds ground and the body is slow (or was already balanced).
    void GroundCheck();
    void ActivateRagdoll();
    void DeactivateRagdoll();
    // Puts the body and arm targets back to rest when asked to (after a get-up or a landing).
    void ResetPlayerPose();
    void PlayerLanded();
    // A limp body stands up; a standing one on the ground leaps. Only the first call decides.
    void PlayerGetUpJumping();
    // Limp, dead, and 8 to 10 joints broken, once.
    void BarrelImpact();

    void InitLockOn(Transform* plr);
    // Stops every character's idle sway and starts acting.
    void InitMove(Transform* plr);
    // A 4 s stun; a second one while stunned changes nothing.
    void MoveStress();
    // Longer, flatter steps (a rope dragging on the body).
    void DecreaseMovementSpeed();
    void MoveForwardBackward();
    void Walking();
    void LockOnPlayer();
    void ResetWalkCycle();

    // The joint of a BodyParts value, or null when it is gone.
    ConfigurableJoint* joint(BodyParts part) const;
    ConfigurableJoint* joint(int index) const;

private:
    bool acting() const;
    void setDrives(int jointIndex, const JointDrive& drive);
    void bend(int jointIndex, float amount);
    void easeToward(int jointIndex, const Quat& rest, float fraction);
    void pushFoot(int partIndex);
    Sequence IdleSway();
    Sequence MoveStressDelay();

    Ref<RigidBody> rootBody_;
    LayerMask groundMask_;  // the balance probe sees "Ground" only
};

} // namespace rr
