/*
 * Passes component calls on to the physics world through two pointers, rec_ and world_. While rec_
 * is null the body has no record in the world: velocities read as zero, poses come from the
 * transform, and forces, velocity changes and sleep requests are dropped rather than kept for
 * later. The setters instead store their value in the public field first, so it survives until a
 * record exists.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

using physics_detail::toBt;
using physics_detail::toRr;

// The destructor's forgetBody mirrors this call. Each lookup may give null, and the call is then
// skipped.
RigidBody::RigidBody() {
    if (physics_detail::World* w = physics_detail::worldForComponents()) w->expectBody();
}
RigidBody::~RigidBody() {
    if (physics_detail::World* w = physics_detail::existingWorld()) w->forgetBody();
}

void RigidBody::onEnable() { physics_detail::liveWorld().addBody(*this); }
// world_ is still null if the body was never added, so there is nothing to remove.
void RigidBody::onDisable() {
    if (world_) world_->removeBody(*this);
}
void RigidBody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

Vec3 RigidBody::velocity() const { return rec_ ? toRr(rec_->body->getLinearVelocity()) : Vec3(0); }
// Ignored for kinematic bodies, judged by the field itself, so a direct write to isKinematic
// counts here at once. The wake is needed because Bullet does not move a sleeping body, whatever
// its velocity.
void RigidBody::setVelocity(const Vec3& v) {
    if (!rec_ || isKinematic) return;
    rec_->body->setLinearVelocity(toBt(v));
    world_->wake(*rec_);
}
Vec3 RigidBody::angularVelocity() const { return rec_ ? toRr(rec_->body->getAngularVelocity()) : Vec3(0); }
void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!rec_ || isKinematic) return;
    rec_->body->setAngularVelocity(toBt(w));
    world_->wake(*rec_);
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (rec_) world_->applyForce(*rec_, force, nullptr, mode);
}
// Turned by the physics rotation: local (0, 0, 1) on a body turned 90 degrees about Y pushes along
// (1, 0, 0).
void RigidBody::addRelativeForce(const Vec3& localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }
void RigidBody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (rec_) world_->applyForce(*rec_, force, &position, mode);
}
void RigidBody::addTorque(const Vec3& torque, ForceMode mode) {
    if (rec_) world_->applyTorque(*rec_, torque, mode);
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier, ForceMode mode) {
    if (!rec_) return;
    const Vec3 com = worldCenterOfMass();
    const float distance = math::distance(com, centre);
    if (radius > 0 && distance > radius) return;
    // Distance is measured from the real centre, only the direction from the lowered one. With
    // force 100, radius 10, upwardsModifier 4 and the centre of mass 3 units along X, falloff is
    // 0.7, the direction (0.6, 0.8, 0) and the push (42, 56, 0). The radius test also prevents a
    // division by zero.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vec3 dir = math::normalized(com - (centre - Vec3(0, upwardsModifier, 0)));
    // A normalized vector has length 1, or 0 when the centre of mass lies on the lowered centre;
    // that case pushes straight up.
    if (math::sqrMagnitude(dir) < 0.5f) dir = Vec3(0, 1, 0);
    addForce(dir * (force * falloff), mode);
}

// Bullet's own body transform sits at the centre of mass, so the object's pose has to be asked of
// the world.
Vec3 RigidBody::position() const {
    return rec_ ? toRr(world_->objectPoseOf(*rec_).getOrigin()) : transform()->position();
}
Quat RigidBody::rotation() const {
    return rec_ ? toRr(world_->objectPoseOf(*rec_).getRotation()) : transform()->rotation();
}
Vec3 RigidBody::worldCenterOfMass() const {
    return rec_ ? toRr(rec_->body->getCenterOfMassPosition()) : transform()->position();
}
// The null stands for the half of the pose this call leaves unset.
void RigidBody::movePosition(const Vec3& p) {
    if (rec_) world_->setMoveTarget(*rec_, &p, nullptr);
    else transform()->setPosition(p);
}
void RigidBody::moveRotation(const Quat& q) {
    if (rec_) world_->setMoveTarget(*rec_, nullptr, &q);
    else transform()->setRotation(q);
}

void RigidBody::sleep() {
    if (!rec_) return;
    rec_->sleepRequested = true;
    rec_->body->setActivationState(ISLAND_SLEEPING);
    // Cleared so that the body does not resume its old motion when something wakes it.
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
}
void RigidBody::wakeUp() {
    if (rec_) world_->wake(*rec_);
}
bool RigidBody::isSleeping() const { return rec_ && rec_->body->getActivationState() == ISLAND_SLEEPING; }

// The field is written first because applyBodyFields is given no value, only the record.
void RigidBody::setMass(float kg) {
    mass = kg;
    if (rec_) world_->applyBodyFields(*rec_, false);
}
void RigidBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (rec_) world_->applyBodyFields(*rec_, false);
}
void RigidBody::setUseGravity(bool on) {
    useGravity = on;
    if (rec_) {
        world_->applyBodyFields(*rec_, false);
        // Without this a body asleep in mid-air would stay there after gravity is switched on.
        world_->wake(*rec_);
    }
}
void RigidBody::setDrag(float linear) {
    drag = linear;
    if (rec_) world_->applyBodyFields(*rec_, false);
}
void RigidBody::setAngularDrag(float angular) {
    angularDrag = angular;
    if (rec_) world_->applyBodyFields(*rec_, false);
}
void RigidBody::setConstraints(RigidbodyConstraints c) {
    constraints = c;
    if (rec_) world_->applyBodyFields(*rec_, false);
}
void RigidBody::setCollisionDetectionMode(CollisionDetectionMode m) {
    collisionDetectionMode = m;
    if (rec_) world_->applyBodyFields(*rec_, false);
}

RR_REGISTER_ENUM(CollisionDetectionMode,
                 {{"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}});
// Each axis is one bit, so values combine by adding: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation 16 + 32 + 64 = 112, and FreezeAll their sum, 126.
RR_REGISTER_ENUM(RigidbodyConstraints, {{"None", 0},
                                        {"FreezePositionX", 2},
                                        {"FreezePositionY", 4},
                                        {"FreezePositionZ", 8},
                                        {"FreezeRotationX", 16},
                                        {"FreezeRotationY", 32},
                                        {"FreezeRotationZ", 64},
                                        {"FreezePosition", 14},
                                        {"FreezeRotation", 112},
                                        {"FreezeAll", 126}});
RR_REGISTER_ENUM(RigidbodyInterpolation, {{"None", 0}, {"Interpolate", 1}});
RR_REGISTER_ENUM(ForceMode, {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 3}});

// These strings name the fields in scene files, so renaming one breaks its link to existing
// scenes. The record pointers are runtime state and stay out.
RR_REGISTER_COMPONENT(RigidBody, t) {
    t.field("mass", &RigidBody::mass);
    t.field("drag", &RigidBody::drag);
    t.field("angularDrag", &RigidBody::angularDrag);
    t.field("useGravity", &RigidBody::useGravity);
    t.field("isKinematic", &RigidBody::isKinematic);
    t.field("collisionDetectionMode", &RigidBody::collisionDetectionMode);
    t.field("constraints", &RigidBody::constraints);
    t.field("interpolation", &RigidBody::interpolation);
}

} // namespace rr
