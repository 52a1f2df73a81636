#pragma once
// Small shared types of the physics components: force modes, detection modes, freeze flags and
// the vertex data a mesh collider is built from.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace rr {

// How addForce and friends interpret their vector.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step (uses the mass)
    Impulse,        // newton-seconds, applied at once (uses the mass)
    VelocityChange, // metres per second, applied at once (ignores the mass)
    Acceleration,   // metres per second squared over the next step (ignores the mass)
};

// How a body is kept from tunnelling through thin colliders. Every continuous mode sweeps the
// body's motion each step (Bullet's swept-sphere motion clamping); trigger colliders of such a
// body sweep their own shape, so a fast trigger still reports what it passed through.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Interpolate: drawn between its last two physics poses, so that a body stepped at 50 Hz moves
// smoothly on a 60 Hz screen (about one step behind where it is). Only drawing is affected.
enum class RigidbodyInterpolation { None, Interpolate };

// Freeze flags, in world axes. The values are bits; combine them with |.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) == static_cast<std::uint32_t>(flag);
}

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// Vertices (and, for static triangle meshes, triangles) a MeshCollider is built from. The
// renderer's meshes hand theirs over through MeshCollider::setMeshProvider.
struct MeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles; // three indices per triangle; unused by convex hulls
};

} // namespace rr
