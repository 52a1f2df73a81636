// Trigger and collision pairs: found after each step from Bullet's contact manifolds (and, for
// triggers on continuous bodies, from sweeps of their motion), compared with the pairs of the
// previous step, and delivered through the runtime's hooks.

#include "platform/physics/detail/BulletWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace rr::physics_detail {

namespace {
// A solid pair touches while Bullet keeps contact points for it: closest points at most this
// far apart (its contact breaking threshold). The touch begins in the step whose solve first
// acts on the pair, and a resting pair does not flicker in and out.
constexpr float kContactSlop = 0.02f;

std::uint64_t keyOf(const ColliderRec& a, const ColliderRec& b) {
    return a.id < b.id ? (std::uint64_t(a.id) << 32) | b.id : (std::uint64_t(b.id) << 32) | a.id;
}
} // namespace

int ownerId(const Tag& t) { return t.owner ? t.owner->uid : 0; }

void stampTag(btCollisionObject& o, const Tag& t) {
    o.setUserIndex((t.layer & 31) | (t.hasBody ? kTagHasBody : 0) | (t.dynamic ? kTagDynamic : 0) | (t.trigger ? kTagTrigger : 0));
    o.setUserIndex2(ownerId(t));
}

bool meetsStamped(const btCollisionObject& a, const btCollisionObject& b) {
    const int fa = a.getUserIndex(), fb = b.getUserIndex();
    if (fa < 0 || fb < 0) return true; // not one of ours
    const int oa = a.getUserIndex2();
    if (oa != 0 && oa == b.getUserIndex2()) return false;
    if (!Layers::collides(fa & 31, fb & 31)) return false;
    if ((fa | fb) & kTagTrigger) return ((fa | fb) & kTagHasBody) != 0;
    return ((fa | fb) & kTagDynamic) != 0;
}

bool World::meets(const Tag& a, const Tag& b) {
    if (a.owner && a.owner == b.owner) return false;
    if (!Layers::collides(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.hasBody || b.hasBody;
    return a.dynamic || b.dynamic;
}

ColliderRec* World::colliderOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    auto* tag = static_cast<Tag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->kind == Tag::Kind::Collider) return static_cast<ColliderRec*>(tag);
    auto* body = static_cast<BodyRec*>(tag);
    if (body->children.size() == 1) return body->children[0];
    if (childIndex >= 0 && std::size_t(childIndex) < body->children.size()) return body->children[std::size_t(childIndex)];
    return nullptr;
}

void World::dropPairsOf(std::uint32_t id) {
    std::erase_if(active_, [id](const ActivePair& p) {
        return std::uint32_t(p.key >> 32) == id || std::uint32_t(p.key & 0xffffffffu) == id;
    });
}

void World::collectPairs() {
    touches_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        std::uint64_t lastKey = 0;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderRec* c0 = colliderOf(o0, pt.m_index0);
            ColliderRec* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->comp->isTrigger || c1->comp->isTrigger;
            if (pt.getDistance() > (trigger ? 0.0f : kContactSlop)) continue;
            if (trigger ? !(c0->owner || c1->owner)
                        : !((c0->owner && c0->owner->dynamic) || (c1->owner && c1->owner->dynamic)))
                continue;
            const std::uint64_t key = keyOf(*c0, *c1);
            if (key == lastKey) continue;
            lastKey = key;
            ColliderRec* lo = c0->id < c1->id ? c0 : c1;
            ColliderRec* hi = lo == c0 ? c1 : c0;
            touches_.push_back({key, trigger ? PairKind::Trigger : PairKind::Collision, lo, hi, m});
        }
    }
}

namespace {
// Every collider a trigger's shape passes through on its way from one pose to the next.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    World* world = nullptr;
    const ColliderRec* self = nullptr;
    std::vector<std::pair<ColliderRec*, float>>& hits; // with the fraction of the sweep at the hit

    explicit SweepCallback(std::vector<std::pair<ColliderRec*, float>>& into) : hits(into) { hits.clear(); }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const Tag*>(o->getUserPointer());
        return tag && o != self->object.get() && World::meets(*self, *tag);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderRec* c = world->colliderOf(r.m_hitCollisionObject, index)) hits.emplace_back(c, r.m_hitFraction);
        return m_closestHitFraction; // keep sweeping: every hit counts
    }
};
} // namespace

void World::sweepTriggers() {
    for (auto& up : bodies_) {
        BodyRec& r = *up;
        if (r.triggers.empty() || !r.inWorld || r.applied.mode == CollisionDetectionMode::Discrete) continue;
        const btTransform& now = r.body->getWorldTransform();
        if ((now.getOrigin() - r.preStepPose.getOrigin()).length2() < 1e-8f) continue;
        for (ColliderRec* t : r.triggers) {
            if (!t->shape || !t->shape->isConvex() || !t->inWorld) continue;
            SweepCallback cb(sweepHits_);
            cb.world = this;
            cb.self = t;
            dynamics_->convexSweepTest(static_cast<const btConvexShape*>(t->shape.get()), r.preStepPose * t->localInBody,
                                       now * t->localInBody, cb, 0.0f);
            for (const auto& [c, fraction] : cb.hits) {
                if (c == t) continue;
                ColliderRec* lo = c->id < t->id ? c : t;
                ColliderRec* hi = lo == c ? t : c;
                touches_.push_back({keyOf(*c, *t), PairKind::Trigger, lo, hi, nullptr, fraction});
            }
        }
    }
}

// After each step the pairs touching now are compared with those of the step before, the
// enters and exits that makes are put in the order things met, their contacts are read while
// every manifold still exists, and then the hooks run.
void World::dispatchEvents() {
    diffPairs();
    if (events_.empty()) return;
    orderEvents();
    readContacts();
    deliverEvents();
}

// Merges this step's touches (sorted by pair) with the previous step's pairs: a pair new in
// touches_ enters, a trigger pair gone from it exits. The pairs touching now become active_.
void World::diffPairs() {
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
    nextActive_.clear();
    events_.clear();
    std::size_t i = 0, t = 0;
    while (t < touches_.size() || i < active_.size()) {
        const bool haveT = t < touches_.size();
        const bool haveI = i < active_.size();
        if (haveT && (!haveI || touches_[t].key < active_[i].key)) {
            const Touch& first = touches_[t];
            std::size_t end = t;
            while (end < touches_.size() && touches_[end].key == first.key) ++end;
            Event e;
            e.type = first.kind == PairKind::Trigger ? Event::Type::TriggerEnter : Event::Type::CollisionEnter;
            e.idA = first.a->id;
            e.idB = first.b->id;
            e.a = first.a->ref;
            e.b = first.b->ref;
            e.touchBegin = t;
            e.touchEnd = end;
            for (std::size_t s = t; s < end; ++s) e.when = std::min(e.when, touches_[s].when);
            events_.push_back(e);
            nextActive_.push_back({first.key, first.kind, first.a->ref, first.b->ref});
            t = end;
        } else if (haveI && (!haveT || active_[i].key < touches_[t].key)) {
            const ActivePair& gone = active_[i];
            if (gone.kind == PairKind::Trigger) {
                Event e;
                e.type = Event::Type::TriggerExit;
                e.idA = std::uint32_t(gone.key >> 32);
                e.idB = std::uint32_t(gone.key & 0xffffffffu);
                e.a = gone.a;
                e.b = gone.b;
                events_.push_back(e);
            }
            ++i;
        } else {
            nextActive_.push_back(active_[i]);
            const std::uint64_t key = active_[i].key;
            while (t < touches_.size() && touches_[t].key == key) ++t;
            ++i;
        }
    }
    active_.swap(nextActive_);
}

// A fast trigger (a projectile) meets things in the order it reaches them: exits first, then
// the pairs that began earliest in the step. Ties keep pair order (by seq, as a stable sort
// would, without its buffer).
void World::orderEvents() {
    for (std::size_t k = 0; k < events_.size(); ++k) events_[k].seq = std::uint32_t(k);
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) {
        const float wx = x.type == Event::Type::TriggerExit ? -1.0f : x.when;
        const float wy = y.type == Event::Type::TriggerExit ? -1.0f : y.when;
        if (wx != wy) return wx < wy;
        return x.seq < y.seq;
    });
}

// What each collision enter hands its hooks, read before any hook runs: a hook may destroy a
// body and its manifolds. Normals point toward side a.
void World::readContacts() {
    std::vector<ContactPoint>& contacts = contacts_;
    contacts.clear();
    for (std::size_t k = 0; k < events_.size(); ++k) {
        Event& e = events_[k];
        if (e.type != Event::Type::CollisionEnter) continue;
        e.contactBegin = contacts.size();
        const ColliderRec* a = touches_[e.touchBegin].a;
        const ColliderRec* b = touches_[e.touchBegin].b;
        for (std::size_t s = e.touchBegin; s < e.touchEnd; ++s) {
            const btPersistentManifold* m = touches_[s].manifold;
            if (!m) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kContactSlop) continue;
                const ColliderRec* c0 = colliderOf(m->getBody0(), pt.m_index0);
                const ColliderRec* c1 = colliderOf(m->getBody1(), pt.m_index1);
                float sign;
                if (c0 == a && c1 == b) sign = 1.0f;
                else if (c0 == b && c1 == a) sign = -1.0f;
                else continue;
                // Bullet's normal points from body 1 toward body 0.
                const Vec3 normal = toRr(pt.m_normalWorldOnB) * sign;
                ContactPoint cp;
                cp.point = toRr((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                cp.normal = normal;
                cp.separation = pt.getDistance();
                contacts.push_back(cp);
                e.impulseOnA += normal * pt.getAppliedImpulse();
            }
        }
        e.contactEnd = contacts.size();
        if (a->owner) e.velocityA = toRr(a->owner->preStepVelocity);
        if (b->owner) e.velocityB = toRr(b->owner->preStepVelocity);
    }
}

// The collision as side 0 (a) or 1 (b) of the pair sees it: the other collider, contact
// normals pointing at itself, the impulse on it and the other's velocity relative to it.
Collision& World::collisionSeenBy(const Event& e, int side, Collider& self, Collider& other) {
    Collision& c = scratchCollision_;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.thisCollider = &self;
    c.contacts.assign(contacts_.begin() + std::ptrdiff_t(e.contactBegin), contacts_.begin() + std::ptrdiff_t(e.contactEnd));
    const float sign = side == 0 ? 1.0f : -1.0f;
    if (side == 1)
        for (ContactPoint& cp : c.contacts) cp.normal = -cp.normal;
    c.impulse = e.impulseOnA * sign;
    c.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    return c;
}

// Runs the hooks, on both sides of each pair, in event order. A hook may end pairs, destroy
// colliders or add bodies; events of colliders no longer in the world are skipped.
void World::deliverEvents() {
    Runtime& runtime = Runtime::get();
    auto live = [](const Ref<Collider>& ref, std::uint32_t id) -> Collider* {
        Collider* c = ref.get();
        return c && c->rec_ && c->rec_->id == id ? c : nullptr;
    };
    // The hook goes to the collider's object and to its body's object when that is another one.
    auto deliver = [&](Collider& self, Collider& other, const Ref<Collider>& otherRef, auto&& call) {
        Ref<Collider> selfRef(&self);
        RigidBody* body = self.attachedRigidbody();
        Ref<GameObject> bodyObject(body && body->gameObject() != self.gameObject() ? body->gameObject() : nullptr);
        call(*self.gameObject(), other);
        if (GameObject* bo = bodyObject.get(); bo && otherRef && selfRef) call(*bo, *otherRef.get());
    };

    dispatching_ = true;
    for (std::size_t k = 0; k < events_.size(); ++k) {
        const Event& e = events_[k];
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& selfRef = side == 0 ? e.a : e.b;
            const Ref<Collider>& otherRef = side == 0 ? e.b : e.a;
            Collider* self = live(selfRef, side == 0 ? e.idA : e.idB);
            Collider* other = live(otherRef, side == 0 ? e.idB : e.idA);
            // A pair that ended (or a collider that left) during an earlier hook gets nothing more.
            if (!self || !other) break;
            switch (e.type) {
            case Event::Type::TriggerEnter:
                deliver(*self, *other, otherRef, [&](GameObject& go, Collider& o) { runtime.dispatchTriggerEnter(go, o); });
                break;
            case Event::Type::TriggerExit:
                deliver(*self, *other, otherRef, [&](GameObject& go, Collider& o) { runtime.dispatchTriggerExit(go, o); });
                break;
            case Event::Type::CollisionEnter: {
                Collision& c = collisionSeenBy(e, side, *self, *other);
                deliver(*self, *other, otherRef, [&](GameObject& go, Collider& o) {
                    c.collider = &o;
                    runtime.dispatchCollisionEnter(go, c);
                });
                break;
            }
            }
        }
    }
    dispatching_ = false;
}

} // namespace rr::physics_detail
