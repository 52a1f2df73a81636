#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/BulletMemory.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rr::physics_detail {

namespace {

// Bodies spin no faster than this (radians per second): keeps a violent hit from winding a
// ragdoll up into an explosion.
constexpr float kMaxAngularSpeed = 50.0f;
// A body further than this from the origin (or with a pose that is not finite) has left the
// world: thrown off the level's edge, or blown up by a solver that failed. Its object is
// deactivated so that it leaves the simulation (a pooled object goes back to its pool) instead
// of falling forever or spreading NaN through the joints it holds.
constexpr float kWorldExtent = 10000.0f;
// A kinematic body moved by its transform further than this in one step is placed, not swept:
// a teleport must not launch whatever it lands next to.
constexpr float kTeleportDistance = 2.0f;
// Below these speeds for two seconds a body may fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

btTransform rigidPose(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

btTransform colliderWorldPose(const Collider& c) {
    const Transform& t = *c.transform();
    return btTransform(toBt(t.rotation()), toBt(t.transformPoint(c.center)));
}

Vec3 absScale(const Transform& t) {
    const Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

bool samePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-8f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-6f;
}

ColliderFields fieldsOf(const Collider& c, const Vec3& scale) {
    ColliderFields f;
    f.isTrigger = c.isTrigger;
    f.center = c.center;
    f.scale = scale;
    switch (c.shapeType()) {
    case Collider::Shape::Box: f.dims = static_cast<const BoxCollider&>(c).size; break;
    case Collider::Shape::Sphere: f.dims = Vec3(static_cast<const SphereCollider&>(c).radius, 0, 0); break;
    case Collider::Shape::Capsule: {
        const auto& k = static_cast<const CapsuleCollider&>(c);
        f.dims = Vec3(k.radius, k.height, float(k.direction));
        break;
    }
    case Collider::Shape::Mesh: {
        const auto& m = static_cast<const MeshCollider&>(c);
        f.dims = Vec3(m.convex ? 1.0f : 0.0f, float(m.vertices.size()), float(m.triangles.size()));
        f.mesh = m.sharedMesh ? static_cast<const void*>(m.sharedMesh.get())
                              : (m.vertices.empty() ? nullptr : static_cast<const void*>(m.vertices.data()));
        break;
    }
    }
    return f;
}

// Skips pairs that must not meet this step and clears what they had, so a pair whose layers or
// bodies changed stops pushing at once.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!meetsStamped(*o0, *o1)) {
        if (pair.m_algorithm) {
            static btManifoldArray manifolds;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

template <class T>
std::unique_ptr<T> swapRemove(std::vector<std::unique_ptr<T>>& v, T* item) {
    const std::size_t i = item->index;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    std::unique_ptr<T> out = std::move(v.back());
    v.pop_back();
    return out;
}

// Bullet objects are rebuilt in their own storage (Bullet's classes provide placement new), so
// a reused record brings no state of its last life.
template <class T, class... Args>
void renew(std::unique_ptr<T>& slot, Args&&... args) {
    if (!slot) {
        slot = std::make_unique<T>(std::forward<Args>(args)...);
        return;
    }
    T* at = slot.get();
    at->~T();
    new (at) T(std::forward<Args>(args)...);
}

// A record as new, keeping what it owns that is costly to make again: its Bullet body or
// collision object, its shape and the capacity of its lists.
template <class Rec, class... Keep>
void clearRecord(Rec& r, Keep Rec::*... keep) {
    auto kept = std::make_tuple(std::move(r.*keep)...);
    r = Rec();
    std::apply([&](auto&... k) { ((r.*keep = std::move(k)), ...); }, kept);
}

template <class T>
void eraseValue(std::vector<T*>& v, T* value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

float volumeOf(const btCollisionShape& s) {
    btVector3 lo, hi;
    s.getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 d = hi - lo;
    return std::max(1e-6f, d.x() * d.y() * d.z());
}

} // namespace

World& liveWorld() { return Runtime::get().system<PhysicsWorld>().impl(); }
World* worldForComponents() { return Runtime::exists() ? &liveWorld() : nullptr; }
World* existingWorld() {
    if (!Runtime::exists()) return nullptr;
    PhysicsWorld* w = Runtime::get().findSystem<PhysicsWorld>();
    return w ? &w->impl() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Constraint solving by island

namespace {
// Islands are solved in batches (an island alone when it is big); over the 30 levels with the
// bot the largest batch held 158 bodies, 256 contacts (with as many friction rows) and 942
// joint rows. The room is about twice that (some 700 KB); a bigger batch grows the arrays once.
constexpr int kSolverBodyRoom = 320;
constexpr int kSolverContactRoom = 512;
constexpr int kSolverJointRowRoom = 2048;
constexpr int kSolverJointRoom = 384; // constraints in a batch (a joint has one or two)
} // namespace

namespace {
int islandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}
} // namespace

// Islands arrive in increasing id order, so with the constraints sorted the same way one cursor
// finds each island's constraints. Small islands are solved together in batches, as Bullet does;
// islands share no body, so a batch solves each of them as it would alone.
struct DynamicsWorld::IslandSolver final : btSimulationIslandManager::IslandCallback {
    btContactSolverInfo* info = nullptr;
    btConstraintSolver* solver = nullptr;
    btDispatcher* dispatcher = nullptr;
    btTypedConstraint** sorted = nullptr;
    int count = 0;
    int cursor = 0;
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    btAlignedObjectArray<btTypedConstraint*> constraints;

    void processIsland(btCollisionObject** islandBodies, int numBodies, btPersistentManifold** islandManifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {
            solver->solveGroup(islandBodies, numBodies, islandManifolds, numManifolds, sorted, count, *info, nullptr, dispatcher);
            return;
        }
        while (cursor < count && islandOf(sorted[cursor]) < islandId) ++cursor;
        const int begin = cursor;
        while (cursor < count && islandOf(sorted[cursor]) == islandId) ++cursor;
        for (int i = 0; i < numBodies; ++i) bodies.push_back(islandBodies[i]);
        for (int i = 0; i < numManifolds; ++i) manifolds.push_back(islandManifolds[i]);
        for (int i = begin; i < cursor; ++i) constraints.push_back(sorted[i]);
        if (bodies.size() + manifolds.size() + constraints.size() > info->m_minimumSolverBatchSize) solveBatch();
    }

    void solveBatch() {
        if (bodies.size() == 0) return;
        solver->solveGroup(&bodies[0], bodies.size(), manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(),
                           constraints.size() ? &constraints[0] : nullptr, constraints.size(), *info, nullptr, dispatcher);
        bodies.resize(0);
        manifolds.resize(0);
        constraints.resize(0);
    }
};

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(std::make_unique<IslandSolver>()) {}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::makeRoom(std::size_t objects, std::size_t bodies, std::size_t constraints) {
    auto room = [](auto& array, std::size_t n) {
        if (std::size_t(array.capacity()) < n) array.reserve(int(std::max(n, 2 * std::size_t(array.capacity()))));
    };
    room(m_collisionObjects, objects);
    room(m_nonStaticRigidBodies, bodies);
    room(m_constraints, constraints);
    room(m_sortedConstraints, constraints);
    if (keyed_.capacity() < constraints) keyed_.reserve(std::max(constraints, 2 * keyed_.capacity()));
    // A batch of islands holds a few hundred of each (see KeptSolver); an island alone may be
    // the whole crowd.
    room(islands_->bodies, std::min(bodies, std::size_t(kSolverBodyRoom)));
    room(islands_->manifolds, std::size_t(kSolverContactRoom));
    room(islands_->constraints, std::min(constraints, std::size_t(kSolverJointRoom)));
    // The islands are found with a union-find over every object, reset to their number each
    // step (it keeps its room when there are fewer).
    btUnionFind& unions = getSimulationIslandManager()->getUnionFind();
    if (std::size_t(unions.getNumElements()) < objects) unions.allocate(int(objects));
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    IslandSolver& islands = *islands_; // its arrays keep their capacity between steps
    // By island, then by falling rank. No two keys are equal, so an island's order is its ranks'
    // whatever the sort makes of the rest of the world.
    std::vector<std::pair<std::uint64_t, btTypedConstraint*>>& keyed = keyed_;
    const int n = m_constraints.size();
    keyed.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        btTypedConstraint* c = m_constraints[i];
        const auto island = std::uint64_t(std::int64_t(islandOf(c)) + 1); // 0: between fixed bodies
        const auto rank = std::uint32_t(c->getUserConstraintId());
        keyed[std::size_t(i)] = {(island << 32) | std::uint64_t(~rank), c};
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_sortedConstraints.resize(n);
    for (int i = 0; i < n; ++i) m_sortedConstraints[i] = keyed[std::size_t(i)].second;
    islands.info = &info;
    islands.solver = m_constraintSolver;
    islands.dispatcher = getDispatcher();
    islands.sorted = n ? &m_sortedConstraints[0] : nullptr;
    islands.count = n;
    islands.cursor = 0;
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &islands);
    islands.solveBatch();
    m_constraintSolver->allSolved(info, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The solver's room


KeptSolver::KeptSolver() {
    m_tmpSolverBodyPool.reserve(kSolverBodyRoom);
    m_tmpSolverContactConstraintPool.reserve(kSolverContactRoom);
    m_tmpSolverContactFrictionConstraintPool.reserve(kSolverContactRoom);
    m_orderTmpConstraintPool.reserve(kSolverContactRoom);
    m_orderFrictionConstraintPool.reserve(kSolverContactRoom);
    m_tmpSolverNonContactConstraintPool.reserve(kSolverJointRowRoom);
    m_orderNonContactConstraintPool.reserve(kSolverJointRowRoom);
    m_tmpConstraintSizesPool.reserve(kSolverJointRoom);
}

// ---------------------------------------------------------------------------------------------
// Construction

World::World(PhysicsWorld& owner) : owner_(owner) {
    installBulletMemory();
    prewarmBulletMemory();
    // Ropes in the world at once: a rig's shots in flight (its pool holds about 24) and a few
    // more; past this the list grows.
    constexpr std::size_t kRopesAtOnce = 64;
    ropes_.reserve(kRopesAtOnce);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<KeptDispatcher>(config_.get());
    dispatcher_->setNearCallback(&nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<KeptSolver>();
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Static objects are re-bounded by hand when code moves them; everything awake is
    // re-bounded by Bullet every step.
    dynamics_->setForceUpdateAllAabbs(false);
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    sweepHits_.reserve(64);
    massScratch_.reserve(16); // a compound body's children: a ragdoll's root has a handful
    chainScratch_.reserve(32); // resolveOwners' walk from a collider up to the root
    overlapFound_.reserve(64);
    // A pair's contacts, handed to collision hooks: four per manifold, a few manifolds for a
    // compound body; room made now so that a pair touching in more points than any before it
    // does not grow the list in play.
    scratchCollision_.contacts.reserve(64);
}

World::~World() {
    for (auto& j : joints_) {
        unbuildJoint(*j);
        j->comp->rec_ = nullptr;
        j->comp->world_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object && c->inWorld) dynamics_->removeCollisionObject(c->object.get());
        c->comp->rec_ = nullptr;
        c->comp->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->displayed) b->transform->displayOffset = nullptr;
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->body->setCollisionShape(&emptyShape_);
        b->comp->rec_ = nullptr;
        b->comp->world_ = nullptr;
    }
    for (ParticleRope* r : ropes_) r->world_ = nullptr;
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

// ---------------------------------------------------------------------------------------------
// Bodies

void World::addBody(RigidBody& c) {
    if (c.rec_) return;
    GameObject* go = c.gameObject();
    if (bodyByObject_.count(go)) {
        log::errorOn(go, "a second RigidBody on one object is ignored");
        return;
    }
    std::unique_ptr<BodyRec> rec = takeBodyRecord();
    rec->comp = &c;
    rec->transform = c.transform();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape_, btVector3(1, 1, 1));
    renew(rec->body, info);
    keepConstraintRefRoom(*rec->body);
    rec->body->setUserPointer(static_cast<Tag*>(rec.get()));
    rec->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rec->body->setCenterOfMassTransform(rigidPose(*rec->transform));
    rec->layer = go->layer;
    rec->hasBody = true;
    rec->owner = rec.get();
    rec->uid = nextBodyId_++;
    rec->index = bodies_.size();
    rec->applied.isKinematic = !c.isKinematic; // forces the first application
    c.rec_ = rec.get();
    c.world_ = this;
    if (!spareBodyNodes_.empty()) {
        auto node = std::move(spareBodyNodes_.back());
        spareBodyNodes_.pop_back();
        node.key() = go;
        node.mapped() = rec.get();
        bodyByObject_.insert(std::move(node));
    } else {
        bodyByObject_[go] = rec.get();
    }
    applyBodyFields(*rec, true);
    bodies_.push_back(std::move(rec));
    ownersDirty_ = structureDirty_ = writeOrderDirty_ = true;
}

void World::removeBody(RigidBody& c) {
    BodyRec* r = c.rec_;
    if (!r) return;
    if (r->displayed) c.transform()->displayOffset = nullptr;
    dropJointsOf(*r, true);
    for (ColliderRec* s : r->solids) {
        dropPairsOf(s->id);
        s->owner = nullptr;
        s->needsResolve = true;
    }
    for (ColliderRec* t : r->triggers) {
        dropPairsOf(t->id);
        t->owner = nullptr;
        t->hasBody = t->dynamic = false;
        t->needsResolve = true;
        if (t->object) stampTag(*t->object, *t);
    }
    r->solids.clear();
    r->triggers.clear();
    r->children.clear();
    removeBodyFromBullet(*r);
    r->body->setCollisionShape(&emptyShape_);
    if (auto node = bodyByObject_.extract(c.gameObject())) spareBodyNodes_.push_back(std::move(node));
    c.rec_ = nullptr;
    c.world_ = nullptr;
    std::unique_ptr<BodyRec> gone = swapRemove(bodies_, r);
    gone->compound.reset();
    clearRecord(*gone, &BodyRec::body, &BodyRec::solids, &BodyRec::children, &BodyRec::triggers, &BodyRec::joints);
    gone->solids.clear();
    gone->children.clear();
    gone->triggers.clear();
    gone->joints.clear();
    spareBodies_.push_back(std::move(gone));
    ownersDirty_ = structureDirty_ = writeOrderDirty_ = true;
}

std::unique_ptr<BodyRec> World::takeBodyRecord() {
    if (spareBodies_.empty()) return makeBodyRecord();
    std::unique_ptr<BodyRec> rec = std::move(spareBodies_.back());
    spareBodies_.pop_back();
    return rec;
}

std::unique_ptr<ColliderRec> World::takeColliderRecord() {
    if (spareColliders_.empty()) return makeColliderRecord();
    std::unique_ptr<ColliderRec> rec = std::move(spareColliders_.back());
    spareColliders_.pop_back();
    return rec;
}

// ---------------------------------------------------------------------------------------------
// Room kept for the components that exist

namespace {
// Room each new record's lists start with: a ragdoll part has one or two solid colliders, a
// trigger at most, a few joints besides those its own object carries (its children's, nails
// pinning it: see keepRoomForComponents); a collider sits a few transforms below its body or
// the root. A record that needs more grows once and keeps it.
constexpr std::size_t kBodyColliderRoom = 2;
constexpr std::size_t kBodyJointRoom = 4;
// Joints that connect to a body from elsewhere, besides its own object's: its children's
// limbs, and a character's hand holding the clutches of two root hits at once.
constexpr std::size_t kBodyConnectedJointRoom = 8;
constexpr std::size_t kColliderChainRoom = 8;
constexpr std::size_t kPairsPerCollider = 2;
// Bounds that overlap (a character's parts overlap one another's): Bullet's pair cache and its
// contact manifolds, some 60 bytes each.
constexpr std::size_t kBroadphasePairsPerCollider = 4;

// Grows a kept list to hold n at least, by doubling, so that a level's components reserving
// one at a time cost a few allocations in all.
template <class V>
void roomFor(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}
} // namespace

std::unique_ptr<BodyRec> World::makeBodyRecord() {
    auto rec = std::make_unique<BodyRec>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape_, btVector3(1, 1, 1));
    rec->body = std::make_unique<btRigidBody>(info);
    rec->solids.reserve(kBodyColliderRoom);
    rec->children.reserve(kBodyColliderRoom);
    rec->triggers.reserve(1);
    rec->joints.reserve(std::max(kBodyConnectedJointRoom, bodyJointRoom_));
    return rec;
}

std::unique_ptr<ColliderRec> World::makeColliderRecord() {
    auto rec = std::make_unique<ColliderRec>();
    // Its own collision object, for when it is static or a trigger.
    rec->spareObject = std::make_unique<btCollisionObject>();
    rec->chain.reserve(kColliderChainRoom);
    return rec;
}

void World::makeRoomForBodies(std::size_t n) {
    roomFor(bodies_, n);
    roomFor(spareBodies_, n);
    roomFor(spareBodyNodes_, n);
    roomFor(writeOrder_, n);
    bodyByObject_.reserve(n);
}

void World::makeRoomForColliders(std::size_t n) {
    roomFor(colliders_, n);
    roomFor(spareColliders_, n);
    roomFor(loose_, n);
    // The pairs a step finds and the events it hands out: a ragdoll part touches the floor and
    // a neighbour or two, a trigger what passes through it; a pool switched on at once begins
    // all its pairs in one step. (About 0.4 KB for each collider.)
    roomFor(touches_, kPairsPerCollider * n);
    roomFor(active_, kPairsPerCollider * n);
    roomFor(nextActive_, kPairsPerCollider * n);
    roomFor(events_, n);
    roomFor(contacts_, kPairsPerCollider * n);
    roomFor(overlapFound_, n); // an overlap query lists each collider once
}

// Bullet's pair cache grows its array and hash tables together, and only as pairs are added:
// pairs between placeholder proxies, added after the real ones and taken off last first (so
// that no real pair moves in the array), grow both to hold n pairs.
void World::makeRoomForPairs(std::size_t n) {
    dispatcher_->makeRoom(n);
    btOverlappingPairCache& cache = *broadphase_->getOverlappingPairCache();
    const btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    if (std::size_t(pairs.capacity()) >= n) return;
    const std::size_t placeholders = n - std::size_t(pairs.size());
    btAlignedObjectArray<btBroadphaseProxy> proxies;
    proxies.resize(int(placeholders + 1));
    for (int i = 0; i < proxies.size(); ++i) {
        btBroadphaseProxy& p = proxies[i];
        p.m_clientObject = nullptr;
        p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
        p.m_uniqueId = -1 - i; // real proxies count up from 1
    }
    for (int i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (int i = proxies.size() - 1; i >= 1; --i) cache.removeOverlappingPair(&proxies[0], &proxies[i], dispatcher_.get());
}

void World::makeRoomForJoints(std::size_t n) {
    roomFor(joints_, n);
    roomFor(spareJoints_, n);
    roomFor(reframe_, n);
}

void World::expectBody() { ++expectedBodies_; }

void World::expectCollider(Collider::Shape shape) {
    ++expectedColliders_;
    ++expectedShapes_[std::size_t(shape)];
}

// Records for every component made (a level's earlier roots' pools included), room in the
// lists for all of them in the world at once, and the Bullet blocks for those not yet in it.
void World::keepRoomForComponents(const std::vector<GameObject*>& woken) {
    std::size_t bodiesOut = 0, collidersOut = 0, jointsOut = 0;
    std::size_t mostJointsOnAnObject = 0;
    for (GameObject* go : woken) {
        std::size_t jointsHere = 0;
        for (const auto& up : go->components()) {
            const Component* c = up.get();
            if (auto* b = dynamic_cast<const RigidBody*>(c)) bodiesOut += b->rec_ ? 0 : 1;
            else if (auto* k = dynamic_cast<const Collider*>(c)) collidersOut += k->rec_ ? 0 : 1;
            else if (auto* j = dynamic_cast<const Joint*>(c)) {
                jointsOut += j->rec_ ? 0 : 1;
                ++jointsHere;
            }
        }
        mostJointsOnAnObject = std::max(mostJointsOnAnObject, jointsHere);
    }
    // Any record may go to any body: each has room for the most joints one object carries (a
    // kept nail's welds, all in use once it holds a crowd) and a few that connect to it.
    giveRecordsJointRoom(kBodyConnectedJointRoom + mostJointsOnAnObject);
    const std::size_t bodiesHeld = bodies_.size() + spareBodies_.size();
    const std::size_t collidersHeld = colliders_.size() + spareColliders_.size();
    const std::size_t jointsHeld = joints_.size() + spareJoints_.size();
    const bool recordsShort =
        bodiesHeld < expectedBodies_ || collidersHeld < expectedColliders_ || jointsHeld < expectedJoints_;
    if (bodiesOut + collidersOut + jointsOut == 0 && !recordsShort) {
        // A level whose objects all woke switched on still has everything to enter Bullet.
        if (Runtime::exists() && Runtime::get().sceneLoads() != blocksKeptAtLoad_) keepBulletBlocks();
        return;
    }
    const std::size_t bodiesWanted = std::max(bodiesHeld, expectedBodies_);
    makeRoomForBodies(expectedBodies_);
    while (bodies_.size() + spareBodies_.size() < bodiesWanted) spareBodies_.push_back(makeBodyRecord());
    while (bodyByObject_.size() + spareBodyNodes_.size() < bodiesWanted) {
        // A map entry made and taken out at once; its key is overwritten when a body uses it
        // (no object can sit at the world's own address).
        const auto* placeholder = reinterpret_cast<const GameObject*>(this);
        bodyByObject_.emplace(placeholder, nullptr);
        spareBodyNodes_.push_back(bodyByObject_.extract(placeholder));
    }
    const std::size_t collidersWanted = std::max(collidersHeld, expectedColliders_);
    makeRoomForColliders(expectedColliders_);
    while (colliders_.size() + spareColliders_.size() < collidersWanted) spareColliders_.push_back(makeColliderRecord());
    const std::size_t jointsWanted = std::max(jointsHeld, expectedJoints_);
    makeRoomForJoints(expectedJoints_);
    while (joints_.size() + spareJoints_.size() < jointsWanted) spareJoints_.push_back(std::make_unique<JointRec>());
    dynamics_->makeRoom(expectedBodies_ + expectedColliders_, expectedBodies_, 2 * expectedJoints_);
    makeRoomForPairs(kBroadphasePairsPerCollider * expectedColliders_);
    // After the records, whose Bullet objects came from the free lists.
    keepBulletBlocks();
}

void World::dropSpareRecords() {
    auto fit = [](auto& spares, std::size_t inWorld, std::size_t expected) {
        const std::size_t wanted = expected > inWorld ? expected - inWorld : 0;
        if (spares.size() > wanted) spares.resize(wanted);
    };
    fit(spareBodies_, bodies_.size(), expectedBodies_);
    fit(spareBodyNodes_, bodyByObject_.size(), expectedBodies_);
    fit(spareColliders_, colliders_.size(), expectedColliders_);
    fit(spareJoints_, joints_.size(), expectedJoints_);
    // Their Bullet objects went to the free lists: the new level's first commit gives back what
    // it does not need (keepBulletBlocks).
}

void World::giveRecordsJointRoom(std::size_t n) {
    if (n <= bodyJointRoom_) return;
    bodyJointRoom_ = n;
    for (auto& r : bodies_) r->joints.reserve(n);
    for (auto& r : spareBodies_) r->joints.reserve(n);
}

// What a body takes from Bullet as it enters: its broadphase proxy and tree leaf, with the
// inner node a leaf brings.
void World::bulletBlocksOfBody(BulletBlocks& into, std::size_t bodies) {
    into.add(sizeof(btDbvtProxy), bodies);
    into.add(sizeof(btDbvtNode), 2 * bodies);
}

namespace {
// Stands for a joint on a body while the body's lists of constraints are given room; never in
// a world, never solved.
class RoomConstraint final : public btTypedConstraint {
public:
    explicit RoomConstraint(btRigidBody& body) : btTypedConstraint(POINT2POINT_CONSTRAINT_TYPE, body) {}
    void getInfo1(btConstraintInfo1* info) override {
        info->m_numConstraintRows = 0;
        info->nub = 0;
    }
    void getInfo2(btConstraintInfo2*) override {}
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }
};
} // namespace

// A body keeps two lists of the constraints on it (Bullet's refs, and the bodies it no longer
// collides with), which Bullet grows from nothing by doubling, one ref at a time, each time the
// body is made again. They get room for a ragdoll part's joints at once (placeholders added and
// taken off): the blocks are then one of a known size per list, counted with the body's.
void World::keepConstraintRefRoom(btRigidBody& body) {
    std::optional<RoomConstraint> stand[kBodyJointRoom];
    for (auto& c : stand) body.addConstraintRef(&c.emplace(body));
    for (auto& c : stand) body.removeConstraintRef(&*c);
}

void World::forgetBody() {
    if (expectedBodies_ == 0) return;
    --expectedBodies_;
}

// What a collider takes from Bullet as it enters: its shape, and a proxy with a leaf and an
// inner node for an own object (static or trigger), or a leaf and an inner node in its body's
// compound (a body's single solid collider takes neither: it is the body's shape).
void World::bulletBlocksOfCollider(Collider::Shape shape, BulletBlocks& into, std::size_t colliders) {
    switch (shape) {
    case Collider::Shape::Box: into.add(sizeof(btBoxShape), colliders); break;
    case Collider::Shape::Sphere: into.add(sizeof(btSphereShape), colliders); break;
    case Collider::Shape::Capsule: into.add(sizeof(btCapsuleShape), colliders); break;
    case Collider::Shape::Mesh: into.add(sizeof(btConvexHullShape), colliders); break;
    }
    into.add(sizeof(btDbvtProxy), colliders);
    into.add(sizeof(btDbvtNode), 2 * colliders);
}

void World::forgetCollider(Collider::Shape shape) {
    if (expectedColliders_ == 0) return;
    --expectedColliders_;
    if (expectedShapes_[std::size_t(shape)] > 0) --expectedShapes_[std::size_t(shape)];
}

namespace {
// Bullet's collision configuration keeps pools of this many collision algorithms and contact
// manifolds (its defaults); pairs past them take blocks from the free lists.
constexpr std::size_t kAlgorithmPool = 4096;
constexpr std::size_t kManifoldPool = 4096;
// Blocks, beyond the bodies, colliders and joints counted, that pairs of a level with this many
// colliders may take: algorithms and manifolds past Bullet's pools.
void bulletBlocksOfPairs(BulletBlocks& into, std::size_t pairs) {
    if (pairs > kAlgorithmPool) into.add(sizeof(btCompoundCollisionAlgorithm), pairs - kAlgorithmPool);
    if (pairs > kManifoldPool) into.add(sizeof(btPersistentManifold), pairs - kManifoldPool);
}
std::size_t less(std::size_t a, std::size_t b) { return a > b ? a - b : 0; }
} // namespace

// The blocks that the components made and not yet in Bullet may take as they enter it: all of a
// level's as it loads (those switched on too: they enter at the first step), a pool's as it is
// made. What is in Bullet now holds its blocks already.
BulletBlocks World::bulletBlocksToCome() const {
    BulletBlocks blocks;
    std::size_t bodiesIn = 0;
    for (const auto& b : bodies_) bodiesIn += b->inWorld ? 1 : 0;
    bulletBlocksOfBody(blocks, less(expectedBodies_, bodiesIn));
    // Bodies made and not yet in the world: their lists of constraints get their room as they
    // enter (keepConstraintRefRoom).
    blocks.add(kBodyJointRoom * sizeof(btTypedConstraint*), 2 * less(expectedBodies_, bodies_.size()));
    std::array<std::size_t, 4> shapesBuilt{};
    for (const auto& c : colliders_) {
        const bool placed = c->object ? c->inWorld : (c->owner && c->owner->inWorld);
        if (c->shape && !c->shapeDirty && placed) ++shapesBuilt[std::size_t(c->comp->shapeType())];
    }
    for (std::size_t k = 0; k < shapesBuilt.size(); ++k)
        bulletBlocksOfCollider(Collider::Shape(k), blocks, less(expectedShapes_[k], shapesBuilt[k]));
    std::array<std::size_t, 3> jointsBuilt{};
    for (const auto& j : joints_)
        if (j->built) ++jointsBuilt[std::size_t(j->comp->kind_)];
    for (std::size_t k = 0; k < jointsBuilt.size(); ++k)
        bulletBlocksOfJoint(Joint::Kind(k), blocks, less(expectedJointKinds_[k], jointsBuilt[k]));
    bulletBlocksOfPairs(blocks, kBroadphasePairsPerCollider * expectedColliders_);
    return blocks;
}

void World::keepCompoundPairRoom() {
    const std::uint64_t load = Runtime::exists() ? Runtime::get().sceneLoads() : 0;
    if (load != compoundsRoomAtLoad_) {
        compoundsRoomAtLoad_ = load;
        compoundsRoomFor_ = 0;
    }
    std::size_t compounds = 0;
    for (const auto& b : bodies_) compounds += b->compound && b->inWorld ? 1 : 0;
    if (compounds <= compoundsRoomFor_) return;
    compoundsRoomFor_ = compounds;
    // btCompoundCollisionAlgorithm reserves btDbvt::SIMPLE_STACKSIZE nodes for its traversal.
    physics_detail::keepBulletBlocksFor(btDbvt::SIMPLE_STACKSIZE * sizeof(const btDbvtNode*),
                                        kBroadphasePairsPerCollider * compounds);
}

void World::keepBulletBlocks() {
    // The first commit of a level's objects gives back what the level before kept beyond its own
    // needs; later ones (pools made as it plays) only fill.
    const std::uint64_t load = Runtime::exists() ? Runtime::get().sceneLoads() : 0;
    physics_detail::keepBulletBlocks(bulletBlocksToCome(), load != blocksKeptAtLoad_);
    blocksKeptAtLoad_ = load;
}

void World::removeBodyFromBullet(BodyRec& r) {
    if (!r.inWorld) return;
    dynamics_->removeRigidBody(r.body.get());
    r.inWorld = false;
    structureDirty_ = true;
}

void World::updateTagFlags(BodyRec& r) {
    r.dynamic = !r.applied.isKinematic;
    stampTag(*r.body, r);
    for (ColliderRec* t : r.triggers) {
        t->hasBody = true;
        t->dynamic = r.dynamic;
        if (t->object) stampTag(*t->object, *t);
    }
}

void World::applyBodyFields(BodyRec& r, bool force) {
    const RigidBody& c = *r.comp;
    BodyFields f;
    f.mass = c.mass;
    f.drag = c.drag;
    f.angularDrag = c.angularDrag;
    f.useGravity = c.useGravity;
    f.isKinematic = c.isKinematic;
    f.mode = c.collisionDetectionMode;
    f.constraints = c.constraints;
    if (!force && f == r.applied) return;
    const bool kinematicChanged = f.isKinematic != r.applied.isKinematic;
    btRigidBody& b = *r.body;
    const float mass = std::max(f.mass, 1e-4f);
    int flags = b.getCollisionFlags();
    if (f.isKinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic one is moved, not fixed.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematicChanged) {
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
        }
    } else {
        b.setMassProps(mass, r.unitInertia * mass);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    b.setCollisionFlags(flags);
    b.updateInertiaTensor();
    if (f.useGravity && !f.isKinematic) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(toBt(gravity_));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(0.0f, d)), 0.0f, 1.0f); };
    b.setDamping(damping(f.drag), damping(f.angularDrag));
    auto freeze = [&](RigidbodyConstraints flag) { return hasFlag(f.constraints, flag) ? 0.0f : 1.0f; };
    b.setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX), freeze(RigidbodyConstraints::FreezePositionY),
                                freeze(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX), freeze(RigidbodyConstraints::FreezeRotationY),
                                 freeze(RigidbodyConstraints::FreezeRotationZ)));
    if (f.mode != CollisionDetectionMode::Discrete && !r.children.empty()) {
        btVector3 lo, hi;
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const float smallest = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        b.setCcdMotionThreshold(smallest * 0.5f);
        b.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        b.setCcdMotionThreshold(0);
        b.setCcdSweptSphereRadius(0);
    }
    r.applied = f;
    updateTagFlags(r);
    if (kinematicChanged && !force) wake(r);
}

void World::wake(BodyRec& r) {
    r.sleepRequested = false;
    r.body->activate(true);
}

btTransform World::objectPoseOf(const BodyRec& r) const {
    if (r.comAtOrigin) return r.body->getCenterOfMassTransform();
    return r.body->getCenterOfMassTransform() * r.comOffsetInverse;
}

void World::setMoveTarget(BodyRec& r, const Vec3* position, const Quat* rotation) {
    btTransform current = r.hasMoveTarget ? r.moveTarget : objectPoseOf(r);
    if (position) current.setOrigin(toBt(*position));
    if (rotation) current.setRotation(toBt(glm::normalize(*rotation)));
    if (r.applied.isKinematic) {
        r.moveTarget = current;
        r.hasMoveTarget = true;
    } else {
        r.body->setCenterOfMassTransform(current * r.comOffset);
        r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
        placeTriggers(r);
    }
    wake(r);
}

void World::applyForce(BodyRec& r, const Vec3& force, const Vec3* at, ForceMode mode) {
    btRigidBody& b = *r.body;
    if (r.applied.isKinematic) return;
    btVector3 f = toBt(force);
    const float m = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    const btVector3 rel = at ? toBt(*at) - b.getCenterOfMassPosition() : btVector3(0, 0, 0);
    switch (mode) {
    case ForceMode::Acceleration: f *= m; [[fallthrough]];
    case ForceMode::Force:
        if (at) b.applyForce(f, rel);
        else b.applyCentralForce(f);
        break;
    case ForceMode::VelocityChange: f *= m; [[fallthrough]];
    case ForceMode::Impulse:
        if (at) b.applyImpulse(f, rel);
        else b.applyCentralImpulse(f);
        break;
    }
    wake(r);
}

void World::applyTorque(BodyRec& r, const Vec3& torque, ForceMode mode) {
    btRigidBody& b = *r.body;
    if (r.applied.isKinematic) return;
    btVector3 t = toBt(torque);
    const btMatrix3x3 inertia = b.getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Acceleration: t = inertia * t; [[fallthrough]];
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::VelocityChange: t = inertia * t; [[fallthrough]];
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    }
    wake(r);
}

void World::setGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    for (auto& b : bodies_) {
        applyBodyFields(*b, true);
        b->body->activate(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Colliders

void World::addCollider(Collider& c) {
    if (c.rec_) return;
    std::unique_ptr<ColliderRec> rec = takeColliderRecord();
    rec->comp = &c;
    rec->ref.reset(&c);
    rec->transform = c.transform();
    rec->id = nextColliderId_++;
    rec->layer = c.gameObject()->layer;
    rec->trigger = c.isTrigger;
    rec->index = colliders_.size();
    c.rec_ = rec.get();
    c.world_ = this;
    colliders_.push_back(std::move(rec));
    ownersDirty_ = structureDirty_ = true;
}

void World::removeCollider(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) return;
    dropPairsOf(r->id);
    detachCollider(*r);
    c.rec_ = nullptr;
    c.world_ = nullptr;
    std::unique_ptr<ColliderRec> gone = swapRemove(colliders_, r);
    gone->meshData.reset(); // refers to the mesh lists, which are kept for their capacity only
    clearRecord(*gone, &ColliderRec::shape, &ColliderRec::spareObject, &ColliderRec::meshVertices, &ColliderRec::meshIndices,
                &ColliderRec::chain);
    gone->chain.clear();
    spareColliders_.push_back(std::move(gone));
}

void World::detachCollider(ColliderRec& c) {
    if (BodyRec* b = c.owner) {
        if (c.object) {
            eraseValue(b->triggers, &c);
        } else {
            eraseValue(b->solids, &c);
            // The body's shape refers to this collider's shape: take the body out of the
            // simulation until the next flush rebuilds it.
            removeBodyFromBullet(*b);
            b->body->setCollisionShape(&emptyShape_);
            b->compound.reset();
            b->children.clear();
            b->shapeDirty = true;
        }
        c.owner = nullptr;
    }
    removeOwnObject(c);
    if (c.object) c.spareObject = std::move(c.object);
    c.hasBody = c.dynamic = false;
    structureDirty_ = true;
}

void World::removeOwnObject(ColliderRec& c) {
    if (c.object && c.inWorld) dynamics_->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void World::addOwnObject(ColliderRec& c) {
    if (!c.object || c.inWorld || !c.shape) return;
    const bool isStatic = c.owner == nullptr;
    int flags = 0;
    if (c.comp->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setCollisionShape(c.shape.get());
    if (isStatic) {
        c.object->setWorldTransform(colliderWorldPose(*c.comp));
    } else {
        c.object->setWorldTransform(c.owner->body->getWorldTransform() * c.localInBody);
    }
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    const int group = isStatic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
    const int mask = isStatic ? (btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) : btBroadphaseProxy::AllFilter;
    dynamics_->addCollisionObject(c.object.get(), group, mask);
    // Static objects sleep like Bullet's own static bodies: they are re-bounded by hand.
    c.object->forceActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    c.inWorld = true;
}

void World::attachCollider(ColliderRec& c, BodyRec* owner) {
    c.owner = owner;
    c.trigger = c.comp->isTrigger;
    c.hasBody = owner != nullptr;
    c.dynamic = owner && owner->dynamic;
    if (owner && !c.comp->isTrigger) {
        owner->solids.push_back(&c);
        removeBodyFromBullet(*owner);
        owner->body->setCollisionShape(&emptyShape_);
        owner->compound.reset();
        owner->children.clear();
        owner->shapeDirty = true;
    } else {
        if (!c.object) {
            c.object = std::move(c.spareObject);
            renew(c.object);
            c.object->setUserPointer(static_cast<Tag*>(&c));
        }
        stampTag(*c.object, c);
        if (owner) {
            owner->triggers.push_back(&c);
            const btTransform bodyPose = rigidPose(*owner->transform) * owner->comOffset;
            c.localInBody = bodyPose.inverse() * colliderWorldPose(*c.comp);
        }
    }
    structureDirty_ = true;
}

// A collider's shape is made again after its fields or scale changed: its body leaves the
// Bullet world with an empty shape until the next flush rebuilds it; its own object (static
// or trigger) takes the new shape at once.
void World::rebuildColliderShape(ColliderRec& c) {
    if (c.owner && !c.object) {
        BodyRec& b = *c.owner;
        removeBodyFromBullet(b);
        b.body->setCollisionShape(&emptyShape_);
        b.compound.reset();
        b.children.clear();
        b.shapeDirty = true;
    }
    const bool hadObject = c.object && c.inWorld;
    removeOwnObject(c);

    const Collider& comp = *c.comp;
    const Vec3 s = absScale(*c.transform);
    c.built = fieldsOf(comp, s);
    c.meshData.reset();
    if (comp.shapeType() == Collider::Shape::Mesh) makeMeshShape(c, static_cast<const MeshCollider&>(comp), s);
    else makePrimitiveShape(c, comp, s);
    c.shapeDirty = false;
    c.resized = false;
    if (c.object && c.shape) {
        c.object->setCollisionShape(c.shape.get());
        if (hadObject || !c.inWorld) addOwnObject(c);
    }
    structureDirty_ = true;
}

// Boxes, spheres and capsules, scaled by the object's scale `s`.
void World::makePrimitiveShape(ColliderRec& c, const Collider& comp, const Vec3& s) {
    // A primitive of the kind the collider already has is made again in the same storage: a
    // collider whose object is scaled (an enemy scaling in) is rebuilt every step of the scale.
    auto primitive = [&c]<class S, class... Args>(std::type_identity<S>, Args... args) -> S& {
        const btCollisionShape* current = c.shape.get();
        if (current && typeid(*current) == typeid(S)) {
            S* at = static_cast<S*>(c.shape.get());
            at->~S();
            new (at) S(args...);
            return *at;
        }
        auto made = std::make_unique<S>(args...);
        S& ref = *made;
        c.shape = std::move(made);
        return ref;
    };
    switch (comp.shapeType()) {
    case Collider::Shape::Box: {
        const Vec3 size = static_cast<const BoxCollider&>(comp).size;
        const btVector3 half(std::max(1e-4f, std::fabs(size.x) * s.x * 0.5f), std::max(1e-4f, std::fabs(size.y) * s.y * 0.5f),
                             std::max(1e-4f, std::fabs(size.z) * s.z * 0.5f));
        btBoxShape& box = primitive(std::type_identity<btBoxShape>{}, half);
        // Bullet rounds boxes by their margin from the inside; thin boxes need a thin margin.
        box.setMargin(std::min(0.04f, 0.2f * std::min({half.x(), half.y(), half.z()})));
        break;
    }
    case Collider::Shape::Sphere: {
        const float r = static_cast<const SphereCollider&>(comp).radius * std::max({s.x, s.y, s.z});
        primitive(std::type_identity<btSphereShape>{}, std::max(1e-4f, r));
        break;
    }
    case Collider::Shape::Capsule: {
        const auto& k = static_cast<const CapsuleCollider&>(comp);
        const int axis = std::clamp(k.direction, 0, 2);
        const float along = s[axis];
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = std::max(1e-4f, k.radius * across);
        const float cylinder = std::max(0.0f, k.height * along - 2.0f * r);
        if (axis == 0) primitive(std::type_identity<btCapsuleShapeX>{}, r, cylinder);
        else if (axis == 1) primitive(std::type_identity<btCapsuleShape>{}, r, cylinder);
        else primitive(std::type_identity<btCapsuleShapeZ>{}, r, cylinder);
        break;
    }
    case Collider::Shape::Mesh: break; // makeMeshShape
    }
}

// A static mesh collider that is not convex is a triangle mesh; any other is a convex hull of
// its vertices. The vertices come from the collider, else its shared mesh, else the provider
// (the renderer's mesh of the object).
void World::makeMeshShape(ColliderRec& c, const MeshCollider& m, const Vec3& s) {
    c.shape.reset();
    const std::vector<Vec3>* verts = nullptr;
    const std::vector<std::uint32_t>* tris = nullptr;
    std::shared_ptr<const MeshData> provided;
    if (!m.vertices.empty()) {
        verts = &m.vertices;
        tris = &m.triangles;
    } else if (m.sharedMesh) {
        verts = &m.sharedMesh->vertices;
        tris = &m.sharedMesh->triangles;
    } else if (MeshCollider::meshProvider()) {
        provided = MeshCollider::meshProvider()(*m.gameObject());
        if (provided) {
            verts = &provided->vertices;
            tris = &provided->triangles;
        }
    }
    if (!verts || verts->empty()) {
        log::warningOn(m.gameObject(), "mesh collider has no vertices; it collides with nothing");
        return;
    }
    c.meshVertices.resize(verts->size());
    for (std::size_t i = 0; i < verts->size(); ++i) c.meshVertices[i] = (*verts)[i] * s;
    const bool asMesh = !m.convex && c.owner == nullptr && tris->size() >= 3;
    if (asMesh) {
        c.meshIndices.assign(tris->begin(), tris->end() - std::ptrdiff_t(tris->size() % 3));
        auto* array = new btTriangleIndexVertexArray(int(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * int(sizeof(int)),
                                                     int(c.meshVertices.size()), &c.meshVertices[0].x, int(sizeof(Vec3)));
        c.meshData.reset(array);
        c.shape = std::make_unique<btBvhTriangleMeshShape>(array, true);
    } else {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : c.meshVertices) hull->addPoint(toBt(v), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        c.shape = std::move(hull);
    }
}

void World::resolveOwners() {
    for (auto& up : colliders_) {
        ColliderRec& c = *up;
        BodyRec* found = nullptr;
        std::vector<Transform*>& chain = chainScratch_;
        chain.clear();
        for (Transform* t = c.transform; t; t = t->parent()) {
            if (t != c.transform) chain.push_back(t);
            auto it = bodyByObject_.find(t->gameObject());
            if (it != bodyByObject_.end()) {
                found = it->second;
                break;
            }
        }
        const bool triggerChanged = c.trigger != c.comp->isTrigger;
        if (found != c.owner || triggerChanged || c.needsResolve || (!c.owner && !c.object)) {
            if (c.owner || c.object) {
                dropPairsOf(c.id);
                detachCollider(c);
            }
            attachCollider(c, found);
            // Built once the owner is known: a body cannot use a triangle mesh.
            if (!c.shape || c.shapeDirty) rebuildColliderShape(c);
        }
        c.chain.assign(chain.begin(), chain.end()); // reuses the capacity it has
        c.needsResolve = false;
    }
    ownersDirty_ = false;
}

void World::placeTriggers(BodyRec& r) {
    const btTransform& pose = r.body->getWorldTransform();
    for (ColliderRec* t : r.triggers) {
        if (!t->object) continue;
        t->object->setWorldTransform(pose * t->localInBody);
        if (t->inWorld) dynamics_->updateSingleAabb(t->object.get());
    }
}

// The body's shape from its solid colliders: none, the one collider's own shape, or a compound
// whose children are weighted by volume; with it the centre of mass (comOffset, from the
// object's frame) and the inertia of a 1 kg body of that shape.
void World::makeBodyShape(BodyRec& r, const btTransform& objectPose) {
    btRigidBody& b = *r.body;
    b.setCollisionShape(&emptyShape_);
    r.compound.reset();
    r.children.clear();
    for (ColliderRec* s : r.solids)
        if (s->shape) r.children.push_back(s);
    const btTransform objectInv = objectPose.inverse();
    if (r.children.empty()) {
        r.comOffset.setIdentity();
        // A body without solid colliders turns like a 1 m ball.
        r.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
    } else if (r.children.size() == 1) {
        ColliderRec& s = *r.children[0];
        r.comOffset = objectInv * colliderWorldPose(*s.comp);
        s.localInBody.setIdentity();
        s.shape->calculateLocalInertia(1.0f, r.unitInertia);
        b.setCollisionShape(s.shape.get());
    } else {
        const int n = int(r.children.size());
        auto compound = std::make_unique<btCompoundShape>(true, n);
        std::vector<btScalar>& masses = massScratch_;
        masses.resize(static_cast<std::size_t>(n));
        float total = 0;
        for (int i = 0; i < n; ++i) {
            ColliderRec& s = *r.children[std::size_t(i)];
            compound->addChildShape(objectInv * colliderWorldPose(*s.comp), s.shape.get());
            masses[std::size_t(i)] = volumeOf(*s.shape);
            total += masses[std::size_t(i)];
        }
        for (auto& m : masses) m /= total;
        btTransform principal;
        btVector3 inertia;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform principalInv = principal.inverse();
        for (int i = 0; i < n; ++i) {
            const btTransform child = principalInv * compound->getChildTransform(i);
            compound->updateChildTransform(i, child, false);
            r.children[std::size_t(i)]->localInBody = child;
        }
        compound->recalculateLocalAabb();
        r.comOffset = principal;
        r.unitInertia = inertia;
        r.compound = std::move(compound);
        b.setCollisionShape(r.compound.get());
    }
}

// After its shape changed: the body's centre of mass (at the object's origin when it is almost
// there), its pose about it and its fields.
void World::placeAtCentreOfMass(BodyRec& r, const btTransform& objectPose) {
    btRigidBody& b = *r.body;
    r.comOffsetInverse = r.comOffset.inverse();
    r.comAtOrigin = samePose(r.comOffset, btTransform::getIdentity());
    if (r.comAtOrigin) r.comOffset = r.comOffsetInverse = btTransform::getIdentity();
    b.setCenterOfMassTransform(objectPose * r.comOffset);
    b.setInterpolationWorldTransform(b.getWorldTransform());
    applyBodyFields(r, true);
}

// A body is made again when its colliders changed or it enters the world: its shape and
// centre of mass from its solid colliders, its fields, its place in the world, its triggers'
// and joints' frames, and its depth in the write-back order.
void World::rebuildBody(BodyRec& r) {
    ++bodyBuilds_;
    removeBodyFromBullet(r);
    btRigidBody& b = *r.body;
    const btTransform objectPose = rigidPose(*r.transform);
    makeBodyShape(r, objectPose);
    placeAtCentreOfMass(r, objectPose);
    const int mask = r.children.empty() ? 0 : int(btBroadphaseProxy::AllFilter);
    dynamics_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, mask);
    r.inWorld = true;
    if (r.sleepRequested) {
        b.setActivationState(ISLAND_SLEEPING);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Triggers keep their place on the body; re-measure them against the new centre of mass.
    const btTransform comInv = (objectPose * r.comOffset).inverse();
    for (ColliderRec* t : r.triggers) t->localInBody = comInv * colliderWorldPose(*t->comp);
    placeTriggers(r);
    // Joint frames live in the centre-of-mass frame, which may have moved.
    dropJointsOf(r, false);
    r.shapeDirty = false;
    r.resized = false;
    r.transform->hasChanged = false;
    for (ColliderRec* s : r.solids) s->transform->hasChanged = false;
    int depth = 0;
    for (Transform* t = r.transform->parent(); t; t = t->parent()) ++depth;
    if (depth != r.depth) writeOrderDirty_ = true;
    r.depth = depth;
}

// A collider whose scale alone changed keeps its shape object: a primitive is made again in its
// own storage, so the body (or compound) that holds it sees the new size with no rebuild. Mesh
// shapes hold their scaled vertices and are made again whole.
bool World::resizableInPlace(const ColliderRec& c, const ColliderFields& now) {
    if (!c.shape || c.shapeDirty || c.comp->shapeType() == Collider::Shape::Mesh) return false;
    ColliderFields unscaled = now;
    unscaled.scale = c.built.scale;
    return unscaled == c.built;
}

bool World::noteColliderFields(ColliderRec& c, const ColliderFields& now) {
    if (now == c.built) return false;
    if (!resizableInPlace(c, now)) {
        markColliderChanged(c);
        return true;
    }
    c.resized = true;
    if (c.owner && !c.object) c.owner->resized = true;
    structureDirty_ = true;
    return false;
}

void World::resizeColliderShape(ColliderRec& c) {
    const Collider& comp = *c.comp;
    const Vec3 s = absScale(*c.transform);
    c.built = fieldsOf(comp, s);
    makePrimitiveShape(c, comp, s);
    c.resized = false;
    if (!c.object) return; // its body is reshaped next
    // Its own object: the centre moved with the scale.
    if (c.owner) {
        const btTransform bodyPose = rigidPose(*c.owner->transform) * c.owner->comOffset;
        c.localInBody = bodyPose.inverse() * colliderWorldPose(comp);
        c.object->setWorldTransform(c.owner->body->getWorldTransform() * c.localInBody);
    } else {
        c.object->setWorldTransform(colliderWorldPose(comp));
    }
    if (c.inWorld) {
        dynamics_->updateSingleAabb(c.object.get());
        forgetContacts(*c.object);
    }
}

// Contact points are kept in the objects' local frames, so a point found on the old surface
// would hold on after a shrink; the pairs stay, their contacts are found again next step.
void World::forgetContacts(btCollisionObject& o) {
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle())
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

// The body's centre of mass, inertia and compound children measured again from its colliders'
// present sizes and poses, as makeBodyShape measures them, on the shapes it already holds.
void World::fitBodyShape(BodyRec& r, const btTransform& objectPose) {
    const btTransform objectInv = objectPose.inverse();
    if (r.children.size() == 1) {
        ColliderRec& s = *r.children[0];
        r.comOffset = objectInv * colliderWorldPose(*s.comp);
        s.shape->calculateLocalInertia(1.0f, r.unitInertia);
        return;
    }
    btCompoundShape& compound = *r.compound;
    const int n = int(r.children.size());
    massScratch_.resize(std::size_t(n));
    float total = 0;
    for (int i = 0; i < n; ++i) {
        ColliderRec& s = *r.children[std::size_t(i)];
        compound.updateChildTransform(i, objectInv * colliderWorldPose(*s.comp), false);
        massScratch_[std::size_t(i)] = volumeOf(*s.shape);
        total += massScratch_[std::size_t(i)];
    }
    for (auto& m : massScratch_) m /= total;
    btTransform principal;
    btVector3 inertia;
    compound.calculatePrincipalAxisTransform(massScratch_.data(), principal, inertia);
    const btTransform principalInv = principal.inverse();
    for (int i = 0; i < n; ++i) {
        const btTransform child = principalInv * compound.getChildTransform(i);
        compound.updateChildTransform(i, child, false);
        r.children[std::size_t(i)]->localInBody = child;
    }
    compound.recalculateLocalAabb();
    r.comOffset = principal;
    r.unitInertia = inertia;
}

// A body whose colliders changed size or offset in place: what rebuildBody measures, without
// taking the body out of the world or remaking its joints (their frames are placed again).
void World::reshapeBody(BodyRec& r) {
    btRigidBody& b = *r.body;
    // The shapes it holds must be its colliders' own; anything else is made again whole.
    bool holds = !r.children.empty();
    if (holds && r.children.size() == 1) {
        holds = b.getCollisionShape() == r.children[0]->shape.get();
    } else if (holds) {
        holds = r.compound && b.getCollisionShape() == r.compound.get() &&
                r.compound->getNumChildShapes() == int(r.children.size());
        for (std::size_t i = 0; holds && i < r.children.size(); ++i)
            holds = r.compound->getChildShape(int(i)) == r.children[i]->shape.get();
    }
    if (!holds) {
        rebuildBody(r);
        return;
    }
    const btTransform objectPose = rigidPose(*r.transform);
    fitBodyShape(r, objectPose);
    placeAtCentreOfMass(r, objectPose);
    dynamics_->updateSingleAabb(&b);
    forgetContacts(b);
    if (r.sleepRequested) {
        b.setActivationState(ISLAND_SLEEPING);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    }
    const btTransform comInv = (objectPose * r.comOffset).inverse();
    for (ColliderRec* t : r.triggers) t->localInBody = comInv * colliderWorldPose(*t->comp);
    placeTriggers(r);
    for (JointRec* j : r.joints)
        if (!j->reframe) {
            j->reframe = true;
            reframe_.push_back(j);
        }
    r.resized = false;
    r.transform->hasChanged = false;
    for (ColliderRec* s : r.solids) s->transform->hasChanged = false;
}

void World::flush() {
    if (!structureDirty_ && !ownersDirty_) return;
    if (ownersDirty_) resolveOwners();
    for (auto& c : colliders_) {
        if (c->shapeDirty) rebuildColliderShape(*c);
        else if (c->resized) resizeColliderShape(*c);
    }
    for (auto& b : bodies_) {
        if (b->shapeDirty || !b->inWorld) rebuildBody(*b);
        else if (b->resized) reshapeBody(*b);
    }
    keepCompoundPairRoom();
    // After every body is reshaped: a joint between two of them is placed once, on both.
    for (JointRec* j : reframe_) {
        j->reframe = false;
        if (j->built) reframeJoint(*j);
    }
    reframe_.clear();
    for (auto& c : colliders_)
        if (c->object && !c->inWorld) addOwnObject(*c);
    for (auto& j : joints_)
        if (!j->built) buildJoint(*j);
    loose_.clear();
    for (auto& c : colliders_)
        if (!(c->owner && !c->object && c->transform == c->owner->transform)) loose_.push_back(c.get());
    if (writeOrderDirty_) {
        writeOrder_.clear();
        for (auto& b : bodies_) writeOrder_.push_back(b.get());
        // By depth, bodies of one depth in their order in bodies_ (a stable sort would need a buffer).
        std::sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyRec* a, const BodyRec* b) {
            return a->depth != b->depth ? a->depth < b->depth : a->index < b->index;
        });
        writeOrderDirty_ = false;
    }
    structureDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// Stepping

// Code may have moved transforms, re-parented objects and written fields since the last step.
// The scene sync finds those changes in three stages: the loose colliders (which read the
// transforms' change flags before the bodies clear them), then one pass over the bodies, then
// the structural rebuilds the first two asked for.
void World::syncFromScene(float /*dt*/) {
    syncLooseColliders();
    syncBodies();
    flush();
}

void World::markColliderChanged(ColliderRec& c) {
    c.shapeDirty = true;
    if (c.comp->isTrigger != c.trigger) {
        c.needsResolve = true;
        ownersDirty_ = true;
    }
    structureDirty_ = true;
}

// Whether the transforms from the collider up to its owner's object (or the root) are still
// the ones it was attached through.
bool World::parentChainIntact(const ColliderRec& c) {
    const Transform* p = c.transform;
    for (Transform* expected : c.chain) {
        p = p->parent();
        if (p != expected) return false;
    }
    return c.owner || !p->parent();
}

// Colliders that are not a solid on their body's own object: static ones, triggers and
// children of a body.
void World::syncLooseColliders() {
    for (ColliderRec* loose : loose_) {
        ColliderRec& c = *loose;
        const Collider& comp = *c.comp;
        if (c.object && c.layer != comp.gameObject()->layer) {
            c.layer = comp.gameObject()->layer;
            stampTag(*c.object, c);
        }
        Transform& t = *c.transform;
        if ((!c.owner || !c.chain.empty()) && !parentChainIntact(c)) {
            c.needsResolve = true;
            ownersDirty_ = true;
        }
        const Vec3 scale = t.hasChanged ? absScale(t) : c.built.scale;
        if (noteColliderFields(c, fieldsOf(comp, scale))) continue; // made again whole at the flush
        if (!t.hasChanged) continue;
        if (!c.owner) {
            if (c.object && c.inWorld) {
                c.object->setWorldTransform(colliderWorldPose(comp));
                dynamics_->updateSingleAabb(c.object.get());
            }
        } else if (c.transform != c.owner->transform) {
            const btTransform bodyPose = rigidPose(*c.owner->transform) * c.owner->comOffset;
            const btTransform local = bodyPose.inverse() * colliderWorldPose(comp);
            if (!samePose(local, c.localInBody)) {
                if (c.object) {
                    c.localInBody = local;
                } else {
                    c.owner->resized = true;
                    structureDirty_ = true;
                }
            }
        }
        if (!c.owner || c.transform != c.owner->transform) t.hasChanged = false;
    }
}

// One pass per body over its own object's components (its fields, transform, colliders and
// joints), which sit close together in memory. The pass is bound by memory latency, not by
// work, so what the coming bodies read is fetched ahead in two stages: eight bodies ahead the
// records' direct targets, four ahead what those point at, once they have arrived.
void World::syncBodies() {
    const std::size_t n = bodies_.size();
    if (!prefetchInSync) {
        for (std::size_t i = 0; i < n; ++i) syncBody(*bodies_[i]);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n) prefetchBodyTargets(*bodies_[i + 8]);
        if (i + 4 < n) prefetchBodyFields(*bodies_[i + 4]);
        syncBody(*bodies_[i]);
    }
}

void World::prefetchBodyTargets(const BodyRec& r) {
    __builtin_prefetch(r.comp);
    __builtin_prefetch(r.transform);
    __builtin_prefetch(r.body.get());
    if (!r.solids.empty()) __builtin_prefetch(r.solids.data());
    if (!r.joints.empty()) __builtin_prefetch(r.joints.data());
}

void World::prefetchBodyFields(const BodyRec& r) {
    __builtin_prefetch(&r.comp->gameObject()->layer);
    for (const ColliderRec* s : r.solids) __builtin_prefetch(s->comp);
    for (const JointRec* j : r.joints)
        if (const ConfigurableJoint* k = j->configurable) {
            // What syncJoint compares every step: the target and both drives.
            __builtin_prefetch(&k->targetRotation);
            __builtin_prefetch(&k->angularYZDrive);
        }
}

void World::syncBody(BodyRec& r) {
    applyBodyFields(r, false);
    if (r.layer != r.comp->gameObject()->layer) {
        r.layer = r.comp->gameObject()->layer;
        stampTag(*r.body, r);
    }
    btRigidBody& b = *r.body;
    Transform& t = *r.transform;
    // Solid colliders on the body's own object: their fields and scale.
    const Vec3 scale = t.hasChanged ? absScale(t) : Vec3(0);
    for (ColliderRec* s : r.solids) {
        if (s->transform != r.transform) continue;
        noteColliderFields(*s, fieldsOf(*s->comp, t.hasChanged ? scale : s->built.scale));
    }
    if (pushBodyPose(r)) {
        if (r.inWorld) dynamics_->updateSingleAabb(&b);
        placeTriggers(r);
    }
    r.preStepVelocity = b.getLinearVelocity();
    // Continuous triggers sweep from here to where the step takes them.
    if (!r.triggers.empty() && r.applied.mode != CollisionDetectionMode::Discrete) r.preStepPose = b.getWorldTransform();
    // The joints on this body's object (a rebuild takes a joint out of the list).
    for (std::size_t k = 0; k < r.joints.size();) {
        JointRec* j = r.joints[k];
        if (j->a == &r) syncJoint(*j);
        if (k < r.joints.size() && r.joints[k] == j) ++k;
    }
}

// A movePosition or moveRotation target, or a transform moved by code, goes to Bullet. True
// when the body was moved.
bool World::pushBodyPose(BodyRec& r) {
    btRigidBody& b = *r.body;
    Transform& t = *r.transform;
    bool moved = false;
    if (r.hasMoveTarget) {
        b.setWorldTransform(r.moveTarget * r.comOffset);
        b.activate(true);
        r.hasMoveTarget = false;
        r.movedToTarget = true;
        moved = true;
    } else if (t.hasChanged) {
        r.displayValid = false; // a teleport is not drawn as a glide
        const btTransform target = rigidPose(t) * r.comOffset;
        if (r.applied.isKinematic) {
            if ((target.getOrigin() - b.getWorldTransform().getOrigin()).length() > kTeleportDistance)
                b.setInterpolationWorldTransform(target);
            b.setWorldTransform(target);
        } else {
            b.setCenterOfMassTransform(target);
            b.setInterpolationWorldTransform(target);
        }
        b.activate(true);
        moved = true;
    }
    t.hasChanged = false;
    return moved;
}

void World::step(float dt) {
    lastDt_ = dt;
    flush();
    syncFromScene(dt);
    dynamics_->stepSimulation(dt, 0);
    writeBack();
    checkBrokenJoints();
    for (ParticleRope* r : ropes_) r->simulate(dt, gravity_);
    collectPairs();
    sweepTriggers();
    dispatchEvents();
}

void World::stepBulletOnly(float dt) {
    flush();
    dynamics_->stepSimulation(dt, 0);
}

void World::updateDisplay(float fraction) {
    // Every body's transform gets an offset, identity when it is drawn where it is: an object
    // drawn by the nearest body above it must not take the offset of one further up.
    static const Mat4 kDrawnInPlace(1);
    for (auto& up : bodies_) {
        BodyRec& r = *up;
        Transform& t = *r.transform;
        r.displayed = true;
        const bool interpolated = r.comp->interpolation == RigidbodyInterpolation::Interpolate && r.inWorld &&
                                  r.displayValid && !r.applied.isKinematic &&
                                  !t.hasChanged; // moved by code since the step: drawn there
        if (!interpolated) {
            t.displayOffset = &kDrawnInPlace;
            continue;
        }
        btTransform shown;
        shown.setOrigin(r.displayFrom.getOrigin().lerp(r.displayTo.getOrigin(), fraction));
        shown.setRotation(r.displayFrom.getRotation().slerp(r.displayTo.getRotation(), fraction));
        const btTransform offset = shown * r.displayTo.inverse();
        offset.getOpenGLMatrix(&r.displayOffset[0][0]);
        t.displayOffset = &r.displayOffset;
    }
}

namespace {
// The inverse of the parent the last body was written under: bodies come in depth order, so
// siblings (a character's parts) share it.
struct ParentFrame {
    const Transform* parent = nullptr;
    Mat4 inverse{1};
    Quat rotationInverse{1, 0, 0, 0};
};

// Sets a transform's local pose so that its world pose is `pose`.
void setWorldPose(Transform& t, const btTransform& pose, ParentFrame& cache) {
    const Vec3 p = toRr(pose.getOrigin());
    const Quat q = toRr(pose.getRotation());
    const Transform* parent = t.parent();
    if (!parent) {
        t.setLocalPositionAndRotation(p, q);
        return;
    }
    if (parent != cache.parent) {
        cache.inverse = glm::inverse(parent->localToWorldMatrix());
        cache.rotationInverse = glm::inverse(parent->rotation());
        cache.parent = parent;
    }
    t.setLocalPositionAndRotation(Vec3(cache.inverse * Vec4(p, 1.0f)), cache.rotationInverse * q);
}

void clampSpin(btRigidBody& b) {
    const btVector3 w = b.getAngularVelocity();
    const float speed2 = w.length2();
    if (speed2 > kMaxAngularSpeed * kMaxAngularSpeed) b.setAngularVelocity(w * (kMaxAngularSpeed / std::sqrt(speed2)));
}
} // namespace

// Poses that physics moved go back to their transforms, parents before children.
void World::writeBack() {
    ParentFrame parentFrame;
    const std::size_t n = writeOrder_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 < n) {
            __builtin_prefetch(writeOrder_[i + 4]->body.get());
            __builtin_prefetch(writeOrder_[i + 4]->transform);
        }
        BodyRec* r = writeOrder_[i];
        // Drawing between steps needs two poses of a body that moved by physics; anything else
        // starts the pair again.
        if (!r->inWorld || (r->applied.isKinematic && !r->movedToTarget)) {
            r->displayValid = false;
            continue;
        }
        r->movedToTarget = false;
        btRigidBody& b = *r->body;
        const bool active = b.isActive();
        if (!active && !r->wasActive) {
            r->displayFrom = r->displayTo; // asleep: drawn where it lies
            continue;
        }
        r->wasActive = active;
        clampSpin(b);

        const btTransform pose = objectPoseOf(*r);
        const btVector3& origin = pose.getOrigin();
        const btQuaternion rot = pose.getRotation();
        const bool finite = std::isfinite(origin.x()) && std::isfinite(origin.y()) && std::isfinite(origin.z()) &&
                            std::isfinite(rot.x()) && std::isfinite(rot.y()) && std::isfinite(rot.z()) &&
                            std::isfinite(rot.w());
        if (!finite || origin.length2() > kWorldExtent * kWorldExtent) {
            // The transform keeps its last good pose; the object leaves after the write-back.
            leftWorld_.push_back(r);
            continue;
        }
        r->displayFrom = r->displayValid ? r->displayTo : pose;
        r->displayTo = pose;
        r->displayValid = true;
        setWorldPose(*r->transform, pose, parentFrame);
        r->transform->hasChanged = false;
        for (ColliderRec* s : r->solids) s->transform->hasChanged = false;
        for (ColliderRec* s : r->triggers) s->transform->hasChanged = false;
        placeTriggers(*r);
    }
    removeBodiesThatLeft();
}

void World::removeBodiesThatLeft() {
    if (leftWorld_.empty()) return;
    // Deactivating removes bodies from writeOrder_ and may free records (a parent's deactivation
    // takes its children's bodies along): take handles of the objects first.
    for (BodyRec* r : leftWorld_)
        if (r->comp) leftObjects_.emplace_back(r->comp->gameObject());
    leftWorld_.clear();
    for (const Ref<GameObject>& ref : leftObjects_) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
        const Vec3 at = go->transform()->position();
        log::warningOn(go, "left the world (last at {}, {}, {}); deactivated", at.x, at.y, at.z);
        go->setActive(false);
    }
    leftObjects_.clear();
}

} // namespace rr::physics_detail
