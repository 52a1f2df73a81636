/*
 * Connects the joint components to the physics world and describes their fields to the type
 * registry. Enabling a joint adds it to the live world; disabling or destroying it takes it out
 * again through world_. Setters store their value and then tell that world, while queries about
 * the simulated joint ask it. Without a world, setters still store and those queries return a
 * neutral value.
 */
#include "platform/physics/Joints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

// Runs before the derived joint exists, so expectJoint can rely on kind_ but not on derived fields
// or overrides.
Joint::Joint(Kind kind) : kind_(kind) {
    if (physics_detail::World* w = physics_detail::worldForComponents()) w->expectJoint(*this);
}
// The derived part is already gone here, so forgetJoint can use only Joint's own members.
Joint::~Joint() {
    if (physics_detail::World* w = physics_detail::existingWorld()) w->forgetJoint(*this);
}

void Joint::onEnable() { physics_detail::liveWorld().addJoint(*this); }
void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}
void Joint::onDestroy() {
    if (world_) world_->removeJoint(*this);
}

RigidBody* Joint::body() const { return gameObject()->getComponent<RigidBody>(); }
Vec3 Joint::worldAnchor() const { return transform()->transformPoint(anchor); }
bool Joint::isConnected() const { return world_ && world_->jointConnected(*this); }

// The field is written first because the world receives only the joint and has to find the new
// value in it.
void ConfigurableJoint::setTargetRotation(const Quat& q) {
    targetRotation = q;
    if (world_) world_->jointDrivesChanged(*this);
}
void ConfigurableJoint::setAngularXDrive(const JointDrive& d) {
    angularXDrive = d;
    if (world_) world_->jointDrivesChanged(*this);
}
void ConfigurableJoint::setAngularYZDrive(const JointDrive& d) {
    angularYZDrive = d;
    if (world_) world_->jointDrivesChanged(*this);
}
// The identity returned without a world is also what a joint at its rest pose gives; isConnected()
// tells the two apart.
Quat ConfigurableJoint::currentRotation() const {
    return world_ ? world_->jointRotation(*this) : Quat(1, 0, 0, 0);
}

float HingeJoint::angle() const { return world_ ? world_->hingeAngle(*this) : 0.0f; }

// The numbers repeat the enumerators' positions in the header, so reordering the enum means
// changing them here.
RR_REGISTER_ENUM(ConfigurableJointMotion, {{"Locked", 0}, {"Limited", 1}, {"Free", 2}});

RR_REGISTER_RECORD(JointDrive, t) {
    t.field("positionSpring", &JointDrive::positionSpring);
    t.field("positionDamper", &JointDrive::positionDamper);
    t.field("maximumForce", &JointDrive::maximumForce);
}

RR_REGISTER_RECORD(JointLimits, t) {
    t.field("min", &JointLimits::min);
    t.field("max", &JointLimits::max);
}

// Templated so that the shared Joint fields land on the concrete type's own builder; a field added
// here reaches all three joints.
template <class T>
void jointFields(TypeBuilder<T>& t) {
    t.field("connectedBody", &Joint::connectedBody);
    t.field("anchor", &Joint::anchor);
    t.field("connectedAnchor", &Joint::connectedAnchor);
    t.field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor);
    t.field("axis", &Joint::axis);
    t.field("breakForce", &Joint::breakForce);
    t.field("enableCollision", &Joint::enableCollision);
}

RR_REGISTER_COMPONENT(ConfigurableJoint, t) {
    jointFields(t);
    t.field("secondaryAxis", &ConfigurableJoint::secondaryAxis);
    t.field("xMotion", &ConfigurableJoint::xMotion);
    t.field("yMotion", &ConfigurableJoint::yMotion);
    t.field("zMotion", &ConfigurableJoint::zMotion);
    t.field("angularXMotion", &ConfigurableJoint::angularXMotion);
    t.field("angularYMotion", &ConfigurableJoint::angularYMotion);
    t.field("angularZMotion", &ConfigurableJoint::angularZMotion);
    t.field("linearLimit", &ConfigurableJoint::linearLimit);
    t.field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit);
    t.field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit);
    t.field("angularYLimit", &ConfigurableJoint::angularYLimit);
    t.field("angularZLimit", &ConfigurableJoint::angularZLimit);
    t.field("targetRotation", &ConfigurableJoint::targetRotation);
    t.field("angularXDrive", &ConfigurableJoint::angularXDrive);
    t.field("angularYZDrive", &ConfigurableJoint::angularYZDrive);
}

RR_REGISTER_COMPONENT(FixedJoint, t) { jointFields(t); }

RR_REGISTER_COMPONENT(HingeJoint, t) {
    jointFields(t);
    t.field("useLimits", &HingeJoint::useLimits);
    t.field("limits", &HingeJoint::limits);
}

} // namespace rr
