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

#include "enemies/BodyPart.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Joints.h"
#include "platform/scenefile/Assets.h"
#include "platform/sequence/Sequence.h"

#include <array>
#include <string>
#include <vector>

namespace rr {

class Enemy;
class FollowPlayer;
class GameObject;
class RigidBody;
class Transform;

class APRController : public Component {
public:
    // --- Level data (scene-file fields) ---
    // The 13 jointed part objects, by BodyParts name.
    Ref<GameObject> Root, Body, Head;
    Ref<GameObject> UpperRightArm, LowerRightArm, UpperLeftArm, LowerLeftArm;
    Ref<GameObject> UpperRightLeg, LowerRightLeg, UpperLeftLeg, LowerLeftLeg;
    Ref<GameObject> RightFoot, LeftFoot;
    Ref<RigidBody> RightHand, LeftHand; // hand bodies; the hand clutches are added on their objects
    float balanceHeight = 2.5f;         // length of the ground probe below the root
    float balanceStrength = 5000;       // spring of BalanceOn
    float limbStrength = 500;           // spring of PoseOn
    bool autoGetUpWhenPossible = true;  // a slow body over ground stands up by itself
    float jumpForce = 18;               // upward speed of a jump
    float moveSpeed = 0;                // walking speed, units per second (each template sets it)
    float turnSpeed = 6;                // turn rate factor of the lock-on
    float StepDuration = 0.2f;          // seconds per step
    float StepHeight = 1.7f;            // scale of the leg bends per physics step
    float FeetMountForce = 25;          // downward push on the feet

    // --- Runtime state ---
    // Built at set-up.
    std::array<Ref<GameObject>, kBodyPartCount> APR_Parts;          // the 13 part objects, by BodyParts value
    std::vector<Ref<ConfigurableJoint>> configurableJoint;           // by BodyParts value; missing once destroyed
    std::vector<Ref<RigidBody>> rb;                                  // the part table, by Part
    Ref<Transform> LockHelper;                                       // root's first child: aims at the player
    Ref<GameObject> roothandRB;                                      // root's second child: anchors the hand clutches
    Ref<ConfigurableJoint> rightHandChizJoint, leftHandChizJoint;    // hand clutches (made by the enemy's root hit)
    Ref<GameObject> StunEffect;                                      // shown above the head while stunned
    JointDrive BalanceOn;  // root while balanced
    JointDrive PoseOn;     // head and limbs while balanced
    JointDrive DriveOff;   // every switched joint while limp
    // Rest targets of joints 1 to 10, read from the joints at set-up.
    Quat BodyTarget{1, 0, 0, 0}, HeadTarget{1, 0, 0, 0};
    Quat UpperRightArmTarget{1, 0, 0, 0}, LowerRightArmTarget{1, 0, 0, 0};
    Quat UpperLeftArmTarget{1, 0, 0, 0}, LowerLeftArmTarget{1, 0, 0, 0};
    Quat UpperRightLegTarget{1, 0, 0, 0}, LowerRightLegTarget{1, 0, 0, 0};
    Quat UpperLeftLegTarget{1, 0, 0, 0}, LowerLeftLegTarget{1, 0, 0, 0};

    // Balance and the jump.
    bool balanced = true;
    bool isRagdoll = false;            // the switched joints are on DriveOff
    bool ResetPose = false;            // restore the upper-body pose at the next physics step
    bool jumping = false;              // the jump impulse is being kept up
    bool isJumping = false;            // the jump timer runs
    bool inAir = false;                // after a jump, until a foot lands
    bool jumpAxisUsed = false;         // the one jump has been used; never cleared
    float timer = 0;                   // seconds into the jump
    bool dead = false;                 // blown apart by a barrel

    // Walking, lock-on and stun.
    Ref<Transform> PLAYER;             // the player's rig
    bool MoveOn = false;               // the controller acts; set when pursuit starts
    bool lockOnBool = false;           // turn toward PLAYER every frame
    bool inStress = false;             // stunned
    bool MoveOnBackup = false;         // MoveOn when the stun began
    // Speed factor shared by every character; 1 again at every scene load. The tutorial holds
    // everyone still with 0.
    static inline float moveMultiplier = 1;
    bool WalkForward = false;          // walking: set on the first acting frame
    bool moveAxisUsed = false;         // walking has been started
    bool StepRight = false, StepLeft = false;             // that leg is stepping
    bool Alert_Leg_Right = false, Alert_Leg_Left = false; // the first step has been triggered
    float Step_R_timer = 0, Step_L_timer = 0;             // seconds into the current step

    APRController();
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
    // One leg's share of a gait step (the two legs are mirror images).
    struct Leg {
        bool& stepping;
        float& timer;
        bool& otherStepping;
        BodyParts upper, lower, otherUpper;
        const Quat& upperRest;
        const Quat& lowerRest;
        float upperEase, lowerEase; // fractions per second of the way back to rest
    };
    bool acting() const;
    // Names in the log what the template lacks (set-up skips it quietly otherwise).
    void warnMissingParts() const;
    // A set-up warning that names the character's template and object.
    void warnSetUp(const std::string& what) const;
    void setDrives(BodyParts part, const JointDrive& drive);
    // Both drives of every joint from `first` to `last`, in BodyParts order.
    void setDrives(BodyParts first, BodyParts last, const JointDrive& drive);
    void bend(BodyParts part, float amount);
    void easeToward(BodyParts part, const Quat& rest, float fraction);
    void pushFoot(BodyParts foot);
    void stepLeg(const Leg& leg, float dt);
    Sequence IdleSway();
    Sequence MoveStressDelay();

    Ref<RigidBody> rootBody_;
    LayerMask groundMask_;  // the balance probe sees "Ground" only
    // The idle sway's torso and its pose as the sway began (one sway per character), kept here
    // so that the sway's tween fits the tween's inline room.
    Ref<Transform> swayTorso_;
    Vec3 swayTorsoStart_{0};
    Quat swayTorsoStartInverse_{1, 0, 0, 0};
};

} // namespace rr
