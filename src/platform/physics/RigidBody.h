#pragma once
// A simulated body. Its colliders are the collider components on its own object and on
// descendants that have no body of their own (a compound shape). Its centre of mass is the
// volume-weighted centre of those solid colliders, and gravity, forces and contacts move it;
// after every physics step the body's pose is written back to its transform, and moving the
// transform from code teleports the body (or, for a kinematic body, carries it along with the
// velocity that move implies, so it pushes what it meets).
//
// Fields may be written directly (they are applied at the next physics step); the setters
// apply at once.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace rr {

namespace physics_detail {
struct BodyRec;
class World;
} // namespace physics_detail

class RigidBody : public Component {
public:
    // --- Scene-file fields ---
    float mass = 1;                  // kg
    float drag = 0;                  // linear damping, 1/s
    float angularDrag = 0.05f;       // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;        // moved only by code; pushes dynamic bodies, never pushed
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    // --- Velocity ---
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // radians per second, world axes
    void setAngularVelocity(const Vec3& w);

    // --- Forces ---
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: it also turns the body about its centre of mass.
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, lowered by `upwardsModifier` units so that it also lifts: the
    // push points from (centre - up * upwardsModifier) through the body's centre of mass, and its
    // size falls off linearly from `force` at the centre to zero at `radius` (a radius of 0
    // means no falloff). Bodies further than `radius` from the centre get nothing.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // --- Pose ---
    // The pose of the body's object as the physics holds it.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    // Kinematic bodies travel to the pose during the next step (pushing what is in the way);
    // dynamic bodies are placed there at once.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    // --- Sleep ---
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // --- Setters that take effect at once ---
    void setMass(float kg);
    void setKinematic(bool kinematic);
    void setUseGravity(bool on);
    void setDrag(float linear);
    void setAngularDrag(float angular);
    void setConstraints(RigidbodyConstraints c);
    void setCollisionDetectionMode(CollisionDetectionMode m);

    // The world keeps a record and room for this body from its making to its end, so that
    // switching it on in play allocates nothing.
    RigidBody();
    ~RigidBody() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class physics_detail::World;
    friend class Collider;
    physics_detail::BodyRec* rec_ = nullptr;
    physics_detail::World* world_ = nullptr;
};

} // namespace rr
