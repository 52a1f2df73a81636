/*
 * A static front for the live physics world. Each call fetches the world anew and keeps no state
 * here, so queries follow whichever world is live; the layer collision settings go to Layers
 * instead.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/detail/BulletWorld.h"

namespace rr {

using physics_detail::liveWorld;

// All ray queries share one world routine, and the output pointer that is set selects the form: a
// single hit here, a list in raycastAll, neither for the plain yes or no below.
bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return liveWorld().raycast(origin, direction, maxDistance, &hit, nullptr, mask, triggers);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return liveWorld().raycast(origin, direction, maxDistance, nullptr, nullptr, mask, triggers);
}

// The hits keep the order in which the world delivers them; nothing is sorted here.
std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    liveWorld().raycast(origin, direction, maxDistance, nullptr, &hits, mask, triggers);
    return hits;
}

// The caller's vector is passed straight on, so its storage can be reused between queries.
void Physics::overlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out,
                            QueryTriggerInteraction triggers) {
    liveWorld().overlapSphere(centre, radius, mask, out, triggers);
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& centre, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    liveWorld().overlapSphere(centre, radius, mask, out, triggers);
    return out;
}

Vec3 Physics::gravity() { return liveWorld().gravity(); }
void Physics::setGravity(const Vec3& g) { liveWorld().setGravity(g); }

// The table stores "collides", the opposite of "ignore", hence the negation here and in the
// getter.
void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) { Layers::setCollides(layerA, layerB, !ignore); }
bool Physics::getIgnoreLayerCollision(int layerA, int layerB) { return !Layers::collides(layerA, layerB); }

void Physics::syncTransforms() {
    auto& w = liveWorld();
    w.flush();
    w.syncFromScene(0);
}

} // namespace rr
