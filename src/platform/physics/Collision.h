#pragma once
// What the physics reports to game code: contacts of a collision that began, and ray hits.

#include "platform/core/Math.h"

#include <vector>

namespace rr {

class Collider;
class RigidBody;
class GameObject;
class Transform;

// One point of contact, as seen by the object receiving the event.
struct ContactPoint {
    Vec3 point{0};      // world position, midway between the two surfaces
    Vec3 normal{0};     // unit world normal pointing from the other collider toward this one
    float separation = 0; // negative while the shapes overlap
};

// The argument of onCollisionEnter. The pointers stay valid for the duration of the call.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    RigidBody* rigidbody = nullptr;   // the other collider's body; null for a static collider
    Collider* thisCollider = nullptr; // the receiving side's own collider
    std::vector<ContactPoint> contacts;
    // Velocity of the other body relative to this one just before the step that made the
    // contact (static colliders count as still).
    Vec3 relativeVelocity{0};
    // Total impulse the contact applied to this side's body during that step (newton-seconds).
    Vec3 impulse{0};

    GameObject* gameObject() const; // the other collider's scene object
    Transform* transform() const;   // its transform
};

// One ray hit. The collider pointer is valid until that collider is destroyed.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};     // unit world surface normal at the hit, facing the ray
    float distance = 0; // from the ray's origin
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr; // the collider's body, or null for a static collider

    Transform* transform() const; // the collider's transform
};

} // namespace rr
