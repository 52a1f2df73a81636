#pragma once
// Joints between a body and a connected body, or the world when no body is connected. A joint
// sits on an object with a RigidBody (its own body). Joints can be added and destroyed at any
// time: destroying or disabling one frees its bodies at once, and references to a destroyed
// joint read as missing. A joint whose connected body is destroyed holds nothing until it is
// given another one (it is not quietly pinned to the world).
//
// When fields take effect. The frame settings (anchors, axes, motions, limits, break force) are
// read when the joint connects: at the first physics step or query after it is added, so a
// joint may be set up field by field right after addComponent. Later changes to them need a
// reconnection: disable and enable the joint. connectedBody, targetRotation and the drives are
// followed every step (the setters apply at once).
//
// Frames. `anchor` is a point in the own body's object space; `connectedAnchor` is a point in
// the connected body's object space (world space without a connected body). With
// autoConfigureConnectedAnchor the runtime sets connectedAnchor, when the joint first connects,
// to wherever the anchor is at that moment. The joint frame's X axis is `axis`, its Y axis is
// `secondaryAxis` made perpendicular to X, and Z = X x Y, all in the own object's space.
//
// Rest orientation. When a joint first connects, it records the orientation of its joint frame
// relative to the connected body (or the world): that is its rest orientation. It is kept for
// the life of the component (disabling and re-enabling the joint does not move it) and taken
// again only when connectedBody changes.
//
// Joint rotation and targetRotation. The joint's rotation is the rotation of the rest frame
// seen from the current joint frame: Q = inverse(current) * rest, both as world rotations (or
// both relative to the connected body). A drive pulls Q toward targetRotation, so a target T
// turns the joint frame, relative to its rest, by inverse(T). With the identity target the
// drive holds the rest pose. The drive normalises the target, so a target may be bent by
// adding to its components: starting from the identity, adding k to x turns the joint frame
// about its X axis by -2 atan(k). Angular limits are measured on the same Q, as Euler angles in
// degrees (X first, then Y within +-90, then Z), so a target whose angles are inside the limits
// is reachable.
//
// A root joint with no connected body, linear motion free and its angular drives on holds its
// body's world orientation: the rest orientation is the body's starting orientation, and
// targetRotation = inverse(R) turns the body by R from there. A character that rests facing
// world -Z (looking back along the rig's travel) whose root target is set to
// inverse(lookRotation(-toPlayer)) (toPlayer flattened) turns by lookRotation(-toPlayer) from
// facing -Z, which leaves its +Z forward pointing at the player.
//
// Drives. Each angular drive is a servo motor: it moves the joint toward its target at a speed
// proportional to the remaining angle, with at most positionSpring * kDriveTorquePerSpring
// newton-metres (capped by maximumForce) of torque. That is stable at any spring on the 0.02 s
// step, holds a ragdoll at 500-5000 and leaves it limp at 25. The servo is damped by
// construction; positionDamper is kept for scene files and does not change it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rr {

class RigidBody;

namespace physics_detail {
struct JointRec;
class World;
} // namespace physics_detail

// Torque of a drive per unit of positionSpring, in newton-metres.
inline constexpr float kDriveTorquePerSpring = 0.5f;

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.402823e38f;
    bool operator==(const JointDrive&) const = default;
};

struct JointLimits {
    float min = 0; // degrees
    float max = 0;
    bool operator==(const JointLimits&) const = default;
};

class Joint : public Component {
public:
    Ref<RigidBody> connectedBody; // none: the joint holds its body to the world
    Vec3 anchor{0};
    Vec3 connectedAnchor{0};
    bool autoConfigureConnectedAnchor = true;
    Vec3 axis{1, 0, 0};
    // The joint breaks (and its component is destroyed) when its constraint force exceeds this.
    float breakForce = 3.402823e38f;
    // Whether the two jointed bodies still collide with each other.
    bool enableCollision = false;

    // The own body (on the joint's object), or null.
    RigidBody* body() const;
    // World position of the anchor.
    Vec3 worldAnchor() const;
    // Whether the joint currently holds its bodies (it waits while a body is missing).
    bool isConnected() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    enum class Kind { Configurable, Fixed, Hinge };
    // The world keeps a record and room for this joint from its making to its end (see
    // RigidBody's constructor).
    explicit Joint(Kind kind);
    ~Joint() override;
    physics_detail::World* world_ = nullptr;

private:
    friend class physics_detail::World;
    Kind kind_;
    physics_detail::JointRec* rec_ = nullptr;
    // Rest orientation of the joint frame relative to the connected body (or the world), taken
    // when the joint first connects to that body.
    bool restCaptured_ = false;
    Quat restRelative_{1, 0, 0, 0};
    Ref<RigidBody> restConnected_;
};

class ConfigurableJoint : public Joint {
public:
    ConfigurableJoint() : Joint(Kind::Configurable) {}

    Vec3 secondaryAxis{0, 1, 0};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    float linearLimit = 0;       // units from the connected anchor, per limited axis
    float lowAngularXLimit = 0;  // degrees
    float highAngularXLimit = 0; // degrees
    float angularYLimit = 0;     // degrees, symmetric
    float angularZLimit = 0;     // degrees, symmetric
    Quat targetRotation{1, 0, 0, 0};
    JointDrive angularXDrive;  // about the joint's X axis
    JointDrive angularYZDrive; // about its Y and Z axes

    // These wake the jointed bodies as well as setting the field.
    void setTargetRotation(const Quat& q);
    void setAngularXDrive(const JointDrive& d);
    void setAngularYZDrive(const JointDrive& d);
    // The joint rotation Q (see above), from the current poses.
    Quat currentRotation() const;
};

// Welds its body to the connected body (or the world) in their relative pose at connection.
class FixedJoint : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

// Turns about `axis` through `anchor`. The angle and limits are in degrees, measured like
// ConfigurableJoint's X angle: the rest frame seen from the current frame.
class HingeJoint : public Joint {
public:
    HingeJoint() : Joint(Kind::Hinge) {}
    bool useLimits = false;
    JointLimits limits;

    float angle() const;
};

} // namespace rr
