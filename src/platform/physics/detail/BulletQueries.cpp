// Ray casts, sphere overlaps, debug views and counters.

#include "platform/physics/detail/BulletWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace rr::physics_detail {

namespace {

// Tested per collider rather than per Bullet object, since one object can carry several colliders
// with their own layer and trigger flag. Triggers pass only under Collide; with another setting
// they are dropped here.
bool accepts(const ColliderRec& c, LayerMask mask, QueryTriggerInteraction triggers) {
    // The object's layer as it is now, not as of the last step.
    if (!mask.contains(c.comp->gameObject()->layer)) return false;
    return triggers == QueryTriggerInteraction::Collide || !c.comp->isTrigger;
}

// Gathers what rayTest finds, in one of two ways: with collectAll each accepted hit goes into
// hits, unsorted and possibly with the same collider twice; otherwise only the nearest is kept in
// best. Fractions run from 0 at the origin to 1 at the end of the ray.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const World* world = nullptr;
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    bool collectAll = false;
    struct Hit {
        ColliderRec* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    Hit best{nullptr, 1.0f, btVector3(0, 0, 0)};

    // Replaces Bullet's own group and mask test, so layers play no part at this stage; they are
    // checked in addSingleResult, once the collider is known. Objects without a user pointer are
    // passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; a plain shape comes
        // without shape info and gets -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* c = world->colliderOf(r.m_collisionObject, index);
        // Returning the fraction unchanged leaves the ray at its present length, so a filtered
        // collider does not hide the ones behind it.
        if (!c || !accepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The ray is not shortened in this mode, or hits farther away would be lost.
        if (collectAll) {
            hits.push_back({c, r.m_hitFraction, n});
            return m_closestHitFraction;
        }
        // The null test lets a first hit at fraction 1 be taken, which the comparison alone would
        // refuse.
        if (r.m_hitFraction < best.fraction || !best.collider) {
            best = {c, r.m_hitFraction, n};
            // Shortens the ray, so Bullet can skip whatever lies beyond this hit.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// Expects dir at unit length and the same length the ray was cast with: a fraction of 0.25 on a
// ray of 20 gives a distance of 5.
RaycastHit makeHit(const ColliderRec& c, const Vec3& origin, const Vec3& dir, float length, float fraction,
                   const btVector3& normal) {
    RaycastHit h;
    h.collider = c.comp;
    h.rigidbody = c.owner ? c.owner->comp : nullptr;
    h.distance = fraction * length;
    h.point = origin + dir * h.distance;
    h.normal = math::normalized(toRr(normal));
    return h;
}

// Lists each accepted collider once for a contactTest of the query sphere. The list belongs to the
// caller and is emptied on construction, keeping its capacity for the next query.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const World* world = nullptr;
    const btCollisionObject* query = nullptr;
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore;
    std::uint32_t mark = 0; // this query's: a collider carrying it is listed already
    std::vector<ColliderRec*>& found;

    explicit OverlapCallback(std::vector<ColliderRec*>& into) : found(into) { found.clear(); }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o->getUserPointer() != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports near misses (points at a positive distance, e.g. from the boxes of
        // a compound's children); only touching or overlapping shapes are inside the sphere.
        if (point.getDistance() > 0) return 0;
        // Bullet may put the query sphere on either side of the pair, so the other object and its
        // child index must be taken from the same side.
        const bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
        ColliderRec* c = world->colliderOf(other->getCollisionObject(), firstIsQuery ? index1 : index0);
        // A collider meets the sphere in several points (a manifold's, a compound child's):
        // listed once, so that the list holds at most every collider in the world.
        if (!c || c->overlapMark == mark || !accepts(*c, mask, triggers)) return 0;
        c->overlapMark = mark;
        found.push_back(c);
        return 0;
    }
};

} // namespace

// A non-null all selects every hit, nearest first and one per collider, and closest is then not
// written. Without all, closest may be null when only the yes or no matters.
bool World::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* closest, std::vector<RaycastHit>* all,
                    LayerMask mask, QueryTriggerInteraction triggers) {
    flush();
    const Vec3 d = math::normalized(dir);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (math::sqrMagnitude(d) < 0.5f || !(maxDistance > 0)) return false;
    // Bullet works in floats: keep "infinite" rays long but finite.
    const float length = std::min(maxDistance, 1e5f);
    RayCallback cb;
    cb.world = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.collectAll = all != nullptr;
    dynamics_->rayTest(toBt(origin), toBt(origin + d * length), cb);
    if (all) {
        // Equal fractions are ordered by id, so the result does not hang on the order Bullet
        // reports them in. The duplicate check below relies on this sort: hits A 0.2, B 0.3, A 0.5
        // become A 0.2, B 0.3.
        std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
            return a.fraction < b.fraction || (a.fraction == b.fraction && a.collider->id < b.collider->id);
        });
        all->clear();
        for (const auto& h : cb.hits) {
            const bool seen = std::any_of(all->begin(), all->end(), [&](const RaycastHit& x) { return x.collider == h.collider->comp; });
            if (!seen) all->push_back(makeHit(*h.collider, origin, d, length, h.fraction, h.normal));
        }
        return !all->empty();
    }
    if (!cb.best.collider) return false;
    if (closest) *closest = makeHit(*cb.best.collider, origin, d, length, cb.best.fraction, cb.best.normal);
    return true;
}

// Replaces the contents of out with the colliders touching the sphere, ordered by id. The query
// shape, its object and the found list are shared by all calls, so one query must end before
// another starts.
void World::overlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out,
                          QueryTriggerInteraction triggers) {
    flush();
    out.clear();
    if (!(radius > 0)) return;
    // Radius and position must both be set before contactTest, which takes the query's bounds from
    // them.
    querySphere_->setUnscaledRadius(radius);
    queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
    OverlapCallback cb(overlapFound_);
    cb.world = this;
    cb.query = queryObject_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    // Zero is kept from being a query's mark, so a collider reset to 0 counts as not yet listed.
    if (++overlapMark_ == 0) {
        // The marks came round: none left on a collider may match a later query's.
        for (auto& c : colliders_) c->overlapMark = 0;
        for (auto& c : spareColliders_) c->overlapMark = 0;
        overlapMark_ = 1;
    }
    cb.mark = overlapMark_;
    dynamics_->contactTest(queryObject_.get(), cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->id < b->id; });
    out.reserve(cb.found.size());
    for (ColliderRec* c : cb.found) out.push_back(c->comp);
}

// For hulls and meshes the points refer to the collider's own vertices and are not copied, so an
// entry must not outlive that record.
void World::debugColliders(std::vector<DebugCollider>& out) const {
    out.clear();
    for (const auto& up : colliders_) {
        const ColliderRec& c = *up;
        if (!c.shape) continue;
        DebugCollider d;
        btTransform pose;
        // A collider with its own Bullet object takes its pose from there; one that is part of a
        // body combines the body's pose with its place in it. With neither it is left out.
        if (c.object) pose = c.object->getWorldTransform();
        else if (c.owner) pose = c.owner->body->getWorldTransform() * c.localInBody;
        else continue;
        pose.getOpenGLMatrix(&d.pose[0][0]);
        d.isTrigger = c.comp->isTrigger;
        d.hasBody = c.owner != nullptr;
        d.sleeping = c.owner && !c.owner->body->isActive();
        d.collider = c.comp;
        const btCollisionShape& s = *c.shape;
        switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            d.kind = DebugCollider::Kind::Box;
            // The margin is part of the box's size in Bullet; without it the box would be drawn
            // too small.
            d.halfExtents = toRr(static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            d.kind = DebugCollider::Kind::Sphere;
            d.radius = static_cast<const btSphereShape&>(s).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& k = static_cast<const btCapsuleShape&>(s);
            d.kind = DebugCollider::Kind::Capsule;
            d.radius = k.getRadius();
            d.direction = k.getUpAxis();
            // Bullet's half height covers only the straight part, so the caps are added: half
            // height 0.5 and radius 0.25 give 1.5.
            d.height = 2.0f * (k.getHalfHeight() + k.getRadius());
            break;
        }
        case CONVEX_HULL_SHAPE_PROXYTYPE:
            d.kind = DebugCollider::Kind::ConvexHull;
            d.points = &c.meshVertices;
            break;
        default:
            d.kind = DebugCollider::Kind::TriangleMesh;
            d.points = &c.meshVertices;
            break;
        }
        out.push_back(d);
    }
}

// Joints not built yet are listed as well, with connected false.
void World::debugJoints(std::vector<DebugJoint>& out) const {
    out.clear();
    for (const auto& up : joints_) {
        const JointRec& j = *up;
        const Joint& c = *j.comp;
        DebugJoint d;
        d.joint = &c;
        d.connected = j.built;
        d.anchor = c.transform()->transformPoint(c.anchor);
        const RigidBody* cb = c.connectedBody.get();
        // Without a connected body, the connected anchor is taken as a world position already.
        d.connectedAnchor = cb ? cb->transform()->transformPoint(c.connectedAnchor) : c.connectedAnchor;
        d.axis = c.transform()->rotation() * math::normalized(c.axis);
        out.push_back(d);
    }
}

PhysicsWorld::Stats World::stats() const {
    PhysicsWorld::Stats s;
    for (const auto& b : bodies_) {
        if (!b->inWorld) continue;
        ++s.bodies;
        if (b->body->isActive()) ++s.awakeBodies;
    }
    s.colliders = int(colliders_.size());
    s.constraints = dynamics_->getNumConstraints();
    s.touchingPairs = int(active_.size());
    s.bodyBuilds = bodyBuilds_;
    s.jointBuilds = jointBuilds_;
    // Taken from the id counter, so unlike s.bodies it does not depend on which bodies are in the
    // world now: a next id of 8 reports 7.
    s.bodiesAdded = nextBodyId_ - 1;
    s.collidersAdded = static_cast<long>(nextColliderId_) - 1;
    return s;
}

} // namespace rr::physics_detail
