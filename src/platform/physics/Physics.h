#pragma once
// Queries and settings of the physics world, as static functions.
//
// Queries see the world as of the last physics step, plus colliders and bodies added since;
// transforms moved by code since that step are seen after the next step or syncTransforms().

#include "platform/core/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scenefile/Assets.h"

#include <vector>

namespace rr {

class Physics {
public:
    // The closest hit along the ray within maxDistance, on colliders whose object layer is in
    // `mask`. `direction` need not be unit length. Rays starting inside a collider do not hit it.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        LayerMask mask = LayerMask::everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Whether anything is hit.
    static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every hit along the ray, nearest first (one per collider).
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              LayerMask mask = LayerMask::everything(),
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders touching or inside the sphere, each once; `out` is cleared first.
    static void overlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<Collider*> overlapSphere(const Vec3& centre, float radius,
                                                LayerMask mask = LayerMask::everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    // The layer collision matrix is the project's (assets/project.json); this changes it for
    // the rest of the run. Queries ignore it: they filter by their own mask.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    // Pushes transform moves made by code into the physics world now.
    static void syncTransforms();
};

} // namespace rr
