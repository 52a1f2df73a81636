#pragma once
// Private to the physics sources: the Bullet world behind PhysicsWorld and the records that tie
// components to Bullet objects. Nothing outside src/platform/physics includes this header.

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMemory.h"
#include "platform/physics/ParticleRope.h"
#include "platform/scenefile/Assets.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rr::physics_detail {

// --- Conversions ---
inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toRr(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toRr(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

struct BodyRec;
struct ColliderRec;
struct JointRec;

// Bullet's discrete world with its constraint gathering made linear: the stock island callback
// scans every constraint for every island, which with a hundred ragdolls (one island each, a
// few thousand constraints) cost a quarter of the step.
//
// It also fixes the order in which an island's constraints are solved. The solver passes over
// them in turn a set number of times and does not converge on a ragdoll, so that order shapes
// what a character does: each constraint's place comes from its user id (see solveRank), never
// from the sort or from the other islands.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config);
    ~DynamicsWorld() override;
    void solveConstraints(btContactSolverInfo& info) override;
    // Room in Bullet's lists of objects, bodies and constraints, and in the island solve, for
    // this many at once (made as a level's objects are woken).
    void makeRoom(std::size_t objects, std::size_t bodies, std::size_t constraints);

private:
    struct IslandSolver;
    std::unique_ptr<IslandSolver> islands_;
    // Constraints keyed by island and rank, sorted each step (kept storage).
    std::vector<std::pair<std::uint64_t, btTypedConstraint*>> keyed_;
};

// Bullet's sequential impulse solver, with room made ahead for its working arrays. They grow to
// the largest batch of bodies, contacts and joint rows solved at once, which a level reaches in
// play (a crowd piling up against the rig); the room is made with the world, as a level loads.
class KeptSolver final : public btSequentialImpulseConstraintSolver {
public:
    KeptSolver();
};

// Bullet's dispatcher with room made ahead in its list of contact manifolds (the manifolds
// themselves come from its pool).
class KeptDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    void makeRoom(std::size_t manifolds) {
        if (std::size_t(m_manifoldsPtr.capacity()) < manifolds) m_manifoldsPtr.reserve(int(manifolds));
    }
};

// What every Bullet collision object's user pointer points at.
struct Tag {
    enum class Kind : std::uint8_t { Body, Collider };
    Kind kind;
    int layer = 0;
    bool hasBody = false; // a body (dynamic or kinematic) moves this object
    bool dynamic = false; // that body is dynamic
    bool trigger = false;
    BodyRec* owner = nullptr; // the body this object belongs to
    explicit Tag(Kind k) : kind(k) {}
};

// The same facts packed into the Bullet object's user indices, so the per-pair filter reads
// nothing but the two objects it is given: index = layer | flags, index2 = owner body's id.
enum TagBits : int { kTagHasBody = 1 << 5, kTagDynamic = 1 << 6, kTagTrigger = 1 << 7 };
void stampTag(btCollisionObject& o, const Tag& t);
// Whether two Bullet objects meet, from their stamps.
bool meetsStamped(const btCollisionObject& a, const btCollisionObject& b);

// The fields of a body as last applied to Bullet, to notice direct field writes.
struct BodyFields {
    float mass = 1, drag = 0, angularDrag = 0.05f;
    bool useGravity = true, isKinematic = false;
    CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool operator==(const BodyFields&) const = default;
};

struct BodyRec : Tag {
    BodyRec() : Tag(Kind::Body) {}
    int uid = 0; // unique per body, never 0
    RigidBody* comp = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound; // when more than one solid collider (or offsets)
    btTransform comOffset = btTransform::getIdentity(); // object frame -> centre-of-mass frame
    btTransform comOffsetInverse = btTransform::getIdentity();
    bool comAtOrigin = true; // the common case: a single collider centred on the body's object
    std::vector<ColliderRec*> solids;   // solid colliders attached to this body
    std::vector<ColliderRec*> children; // those in the shape: compound child i is children[i]
    btVector3 unitInertia{1, 1, 1};     // principal inertia for a mass of 1 kg
    std::vector<ColliderRec*> triggers; // own collision objects that follow the body
    std::vector<JointRec*> joints;      // every joint that uses this body
    BodyFields applied;
    int depth = 0;           // of the transform in its hierarchy (parents write back first)
    std::size_t index = 0;   // in World::bodies_
    bool inWorld = false;    // added to the Bullet world
    bool shapeDirty = true;  // colliders changed: rebuild shape and mass
    bool resized = false;    // only its colliders' sizes or offsets changed: reshape in place
    bool wasActive = true;   // awake after the previous step
    bool sleepRequested = false;
    bool hasMoveTarget = false;
    bool movedToTarget = false; // a kinematic move this step: its pose goes back to the transform
    btTransform moveTarget = btTransform::getIdentity(); // object pose for movePosition/Rotation
    btVector3 preStepVelocity{0, 0, 0};
    btTransform preStepPose = btTransform::getIdentity(); // centre-of-mass pose before the step
    // Drawing between steps (RigidbodyInterpolation::Interpolate): the object's pose after the
    // step before the last one and after the last one, and the offset its transform draws with.
    btTransform displayFrom = btTransform::getIdentity();
    btTransform displayTo = btTransform::getIdentity();
    bool displayValid = false; // both poses are of physics steps in a row
    Mat4 displayOffset{1};
    bool displayed = false; // the transform points at an offset of the world's
};

// The fields of a collider as last built, to notice direct field writes.
struct ColliderFields {
    bool isTrigger = false;
    Vec3 center{0};
    Vec3 dims{0};   // box size / (radius, height, direction) / (convex, vertex count, 0)
    Vec3 scale{1};  // lossy scale of the transform
    const void* mesh = nullptr;
    bool operator==(const ColliderFields&) const = default;
};

struct ColliderRec : Tag {
    ColliderRec() : Tag(Kind::Collider) {}
    Collider* comp = nullptr;
    Ref<Collider> ref;
    Transform* transform = nullptr;
    std::uint32_t id = 0;  // unique per time in the world: pairs are keyed by it
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData; // static triangle meshes
    std::vector<Vec3> meshVertices;                      // the scaled vertices the shape uses
    std::vector<int> meshIndices;
    // Own collision object for static colliders and triggers; null for a body's solid collider.
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionObject> spareObject; // an own object no longer used, for reuse
    btTransform localInBody = btTransform::getIdentity(); // pose relative to the owner's COM frame
    ColliderFields built;
    // Transforms from this collider's object up to its owner's object (or the root), to notice
    // re-parenting.
    std::vector<Transform*> chain;
    std::size_t index = 0;    // in World::colliders_
    bool needsResolve = true; // owner to be (re)found
    bool shapeDirty = true;
    bool resized = false;     // only the scale changed: the shape takes its new size in place
    bool inWorld = false;     // own object added to the Bullet world
    std::uint32_t overlapMark = 0; // the last overlap query that listed it
};

// The fields of a joint that its constraints are built from, to notice direct writes.
struct JointConfig {
    const RigidBody* connected = nullptr;
    Vec3 anchor{0}, connectedAnchor{0}, axis{0}, secondaryAxis{0};
    bool autoConfigure = true, enableCollision = false, useLimits = false;
    float breakForce = 0;
    std::uint8_t motions[6] = {};
    float linearLimit = 0, lowX = 0, highX = 0, limitY = 0, limitZ = 0, hingeMin = 0, hingeMax = 0;
    bool operator==(const JointConfig&) const = default;
};

struct JointRec {
    Joint* comp = nullptr;
    const ConfigurableJoint* configurable = nullptr; // comp, when it is one: its drives are followed
    BodyRec* a = nullptr;  // own body
    BodyRec* b = nullptr;  // connected body, null for the world
    std::unique_ptr<btTypedConstraint> main; // linear/limit part, hinge or fixed
    std::unique_ptr<btTypedConstraint> drive; // angular drives of a configurable joint
    std::size_t index = 0;
    int order = 0;               // when it was added: later joints are solved first
    bool built = false;
    bool lostConnection = false; // the connected body went away: wait for a new one
    bool breakable = false;      // has a finite break force
    bool warned = false;         // told the log it has no body
    bool reframe = false;        // a body it joins was reshaped: its frames are placed again
    JointConfig config;       // as built
    Ref<RigidBody> connectedRef; // connectedBody as built, compared as a handle (no lookup)
    JointDrive xDrive, yzDrive; // as last given to the drive constraint
    Quat target{1, 0, 0, 0};
};

class World {
public:
    explicit World(PhysicsWorld& owner);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Components entering and leaving ---
    void addBody(RigidBody& c);
    void removeBody(RigidBody& c);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addJoint(Joint& c);
    void removeJoint(Joint& c);
    void addRope(ParticleRope& r);
    void removeRope(ParticleRope& r);

    // --- Room kept for the components that exist ---
    // A body, collider or joint component is counted as it is made and as it goes, with the
    // Bullet blocks its entering the world takes. Once a tree of objects is woken (a level
    // loaded, a template instantiated: PhysicsWorld::objectsCommitted), the world makes a
    // record of its kind for every component counted, room in its lists for all of them and
    // the Bullet blocks promised: a pooled object switched on in play then finds all it needs
    // kept. Records are made for every component that exists, not only for the woken tree's: a
    // level's roots wake one at a time, and those woken later, all in the world at once, take
    // the spare records of a pool woken before them. A tree woken with everything in the world
    // and records enough makes none. Records are kept when their components go (for the next
    // ones); kept records are not iterated, so keeping them changes no order. A component added
    // by code in play after the last waking takes what is spare, as before. Every body record
    // has room in its joint list for the most joints one object of a woken tree carries (a kept
    // nail's welds) and a few more.
    void keepRoomForComponents(const std::vector<GameObject*>& woken);
    // At a scene change, after the old scene's components left and before the new scene's
    // wake: spare records beyond what the components now counted need are let go (the new
    // scene's commit makes up what it lacks, and gives back the Bullet blocks they held).
    void dropSpareRecords();
    void expectBody();
    void forgetBody();
    void expectCollider(Collider::Shape shape);
    void forgetCollider(Collider::Shape shape);
    void expectJoint(const Joint& j);
    void forgetJoint(const Joint& j);

    // --- Stepping ---
    void step(float dt);
    // Sets the display offsets of the interpolated bodies for a frame `fraction` of a step past
    // the last one.
    void updateDisplay(float fraction);
    void stepBulletOnly(float dt);
    // Structural changes (new or removed objects, rebuilt shapes and joints).
    void flush();
    // Transform moves and field writes made by code.
    void syncFromScene(float dt);
    // Whether syncBodies fetches the coming bodies' data ahead. Always on in the game; turned off
    // only by a benchmark (PhysicsWorld::setSyncPrefetch) to measure what the prefetches bring.
    bool prefetchInSync = true;

    // --- Body operations ---
    void applyBodyFields(BodyRec& r, bool force);
    void wake(BodyRec& r);
    btTransform objectPoseOf(const BodyRec& r) const; // the object pose the simulation holds
    void setMoveTarget(BodyRec& r, const Vec3* position, const Quat* rotation);
    void applyForce(BodyRec& r, const Vec3& force, const Vec3* at, ForceMode mode);
    void applyTorque(BodyRec& r, const Vec3& torque, ForceMode mode);

    // --- Joints ---
    void jointDrivesChanged(Joint& j);
    Quat jointRotation(const ConfigurableJoint& j) const;
    float hingeAngle(const HingeJoint& j) const;
    bool jointConnected(const Joint& j) const { return j.rec_ && j.rec_->built; }

    // --- Queries ---
    bool raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit* closest,
                 std::vector<RaycastHit>* all, LayerMask mask, QueryTriggerInteraction triggers);
    void overlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out,
                       QueryTriggerInteraction triggers);
    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // --- Debug ---
    void debugColliders(std::vector<DebugCollider>& out) const;
    void debugJoints(std::vector<DebugJoint>& out) const;
    PhysicsWorld::Stats stats() const;

    // Resolves a Bullet object and a compound child index to the collider.
    ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) const;
    // Whether two tagged objects meet at all (layers, bodies, triggers).
    static bool meets(const Tag& a, const Tag& b);

    btDiscreteDynamicsWorld& bullet() { return *dynamics_; }

private:
    // Structure.
    void resolveOwners();
    void attachCollider(ColliderRec& c, BodyRec* owner);
    void detachCollider(ColliderRec& c);
    void rebuildColliderShape(ColliderRec& c);
    static void makePrimitiveShape(ColliderRec& c, const Collider& comp, const Vec3& s);
    static void makeMeshShape(ColliderRec& c, const MeshCollider& m, const Vec3& s);
    void rebuildBody(BodyRec& r);
    void placeAtCentreOfMass(BodyRec& r, const btTransform& objectPose);
    // A scale change keeps the Bullet objects: shapes, centre of mass, inertia, bounds and joint
    // frames are updated where they are.
    static bool resizableInPlace(const ColliderRec& c, const ColliderFields& now);
    // Marks a collider whose fields differ from those built; true when it is to be made again whole.
    bool noteColliderFields(ColliderRec& c, const ColliderFields& now);
    void resizeColliderShape(ColliderRec& c);
    void reshapeBody(BodyRec& r);
    void fitBodyShape(BodyRec& r, const btTransform& objectPose);
    void reframeJoint(JointRec& j);
    void forgetContacts(btCollisionObject& o);
    void makeBodyShape(BodyRec& r, const btTransform& objectPose);
    void addOwnObject(ColliderRec& c);
    void removeOwnObject(ColliderRec& c);
    void removeBodyFromBullet(BodyRec& r);
    void placeTriggers(BodyRec& r);
    void updateTagFlags(BodyRec& r);
    // Joints.
    struct JointFrames {
        btTransform comA; // own body's centre-of-mass pose
        btTransform inA;  // joint frame in the own body's centre-of-mass frame
        btTransform inB;  // joint frame in the connected body's (or in the world)
    };
    void buildJoint(JointRec& j);
    bool findJointBodies(JointRec& j, BodyRec*& a, BodyRec*& b);
    JointFrames placeJointFrames(JointRec& j, const BodyRec& a, const BodyRec* b);
    void makeConfigurableConstraints(JointRec& j, const ConfigurableJoint& k, btRigidBody& rbA, btRigidBody& rbB,
                                     const JointFrames& f);
    void makeHingeConstraint(JointRec& j, const HingeJoint& h, btRigidBody& rbA, btRigidBody& rbB, const JointFrames& f);
    void makeWeldConstraint(JointRec& j, const BodyRec* b, btRigidBody& rbA, btRigidBody& rbB, const JointFrames& f);
    void addJointConstraints(JointRec& j, BodyRec& a, BodyRec* b);
    void unbuildJoint(JointRec& j);
    void dropJointsOf(BodyRec& r, bool bodyLeaving);
    static JointConfig configOf(const Joint& j);
    void syncJoint(JointRec& j);
    // Stepping: the scene sync.
    void syncLooseColliders();
    void syncBodies();
    void syncBody(BodyRec& r);
    bool pushBodyPose(BodyRec& r);
    static void prefetchBodyTargets(const BodyRec& r);
    static void prefetchBodyFields(const BodyRec& r);
    void markColliderChanged(ColliderRec& c);
    static bool parentChainIntact(const ColliderRec& c);
    // Stepping: after Bullet.
    void writeBack();
    // Deactivates the objects of the bodies writeBack() found outside the world.
    void removeBodiesThatLeft();
    void collectPairs();
    void sweepTriggers();
    void dispatchEvents();
    struct Event;
    void diffPairs();
    void orderEvents();
    void readContacts();
    void deliverEvents();
    Collision& collisionSeenBy(const Event& e, int side, Collider& self, Collider& other);
    void dropPairsOf(std::uint32_t colliderId);
    void checkBrokenJoints();

    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<KeptDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<KeptSolver> solver_;
    std::unique_ptr<DynamicsWorld> dynamics_;
    btEmptyShape emptyShape_;

    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<ParticleRope*> ropes_;
    std::unordered_map<const GameObject*, BodyRec*> bodyByObject_;
    // Records of bodies and colliders that left the world, kept for the next ones: a pooled
    // projectile switched on for every shot would otherwise allocate its records, Bullet body,
    // collision object, shape and map entry each time.
    std::vector<std::unique_ptr<BodyRec>> spareBodies_;
    std::vector<std::unique_ptr<ColliderRec>> spareColliders_;
    std::vector<decltype(bodyByObject_)::node_type> spareBodyNodes_;
    std::vector<std::unique_ptr<JointRec>> spareJoints_;
    std::unique_ptr<BodyRec> takeBodyRecord();
    std::unique_ptr<ColliderRec> takeColliderRecord();
    std::unique_ptr<JointRec> takeJointRecord();
    std::unique_ptr<BodyRec> makeBodyRecord();
    std::unique_ptr<ColliderRec> makeColliderRecord();
    void makeRoomForBodies(std::size_t n);
    void makeRoomForColliders(std::size_t n);
    void makeRoomForJoints(std::size_t n);
    void makeRoomForPairs(std::size_t n);
    // Room for n joints in the joint list of every body record, kept and made from now on.
    void giveRecordsJointRoom(std::size_t n);
    std::size_t bodyJointRoom_ = 0; // given so far (records start with a few in any case)
    // Bullet's blocks for the components that exist (see BulletMemory.h): what a component of
    // each kind takes as it enters Bullet, and what those made and not yet in Bullet may take,
    // kept on the free lists as a tree is committed.
    static void bulletBlocksOfBody(BulletBlocks& into, std::size_t bodies);
    static void bulletBlocksOfCollider(Collider::Shape shape, BulletBlocks& into, std::size_t colliders);
    static void bulletBlocksOfJoint(Joint::Kind kind, BulletBlocks& into, std::size_t joints);
    BulletBlocks bulletBlocksToCome() const;
    static void keepConstraintRefRoom(btRigidBody& body);
    void keepBulletBlocks();
    // Components made and not yet gone, by shape and kind (the blocks they take differ).
    std::array<std::size_t, 4> expectedShapes_{};     // by Collider::Shape
    std::array<std::size_t, 3> expectedJointKinds_{}; // by Joint::Kind
    std::uint64_t blocksKeptAtLoad_ = ~std::uint64_t{0}; // the scene load the lists were last trimmed for
    // A compound body's pairs each make a traversal stack of their own at their first test: room
    // for them is kept as compound bodies enter, for as many as the most the level has had at once.
    void keepCompoundPairRoom();
    std::size_t compoundsRoomFor_ = 0;
    std::uint64_t compoundsRoomAtLoad_ = ~std::uint64_t{0};
    // Components made and not yet gone (see expectBody); records are kept for as many.
    std::size_t expectedBodies_ = 0, expectedColliders_ = 0, expectedJoints_ = 0;
    std::vector<BodyRec*> writeOrder_; // bodies sorted by depth
    std::vector<BodyRec*> leftWorld_;  // bodies found outside the world by the last write-back (kept storage)
    std::vector<Ref<GameObject>> leftObjects_; // their objects, while they are deactivated
    // Colliders the body pass does not cover: static ones, triggers and children of a body.
    std::vector<ColliderRec*> loose_;
    int breakableJoints_ = 0;
    long bodyBuilds_ = 0;  // rebuildBody calls, for stats()
    long jointBuilds_ = 0; // constraints made for a joint, for stats()
    bool writeOrderDirty_ = true;
    bool structureDirty_ = true;
    bool ownersDirty_ = true;
    std::uint32_t nextColliderId_ = 1;
    int nextBodyId_ = 1;
    int nextJointOrder_ = 0;
    Vec3 gravity_{0, -9.81f, 0};
    float lastDt_ = 0.02f;

    // Event pairs, keyed by (lower collider id << 32 | higher id).
    enum class PairKind : std::uint8_t { Trigger, Collision };
    struct Touch {
        std::uint64_t key;
        PairKind kind;
        ColliderRec* a; // the lower id
        ColliderRec* b;
        const btPersistentManifold* manifold; // null for swept trigger hits
        float when = 1.0f; // fraction of the step at which the touch began (1: found at the end)
    };
    struct ActivePair {
        std::uint64_t key;
        PairKind kind;
        Ref<Collider> a, b;
        bool operator<(const ActivePair& o) const { return key < o.key; }
    };
    std::vector<Touch> touches_;
    std::vector<ActivePair> active_;
    std::vector<ActivePair> nextActive_;
    struct Event {
        enum class Type : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
        Type type;
        std::uint32_t idA, idB;
        Ref<Collider> a, b;
        std::size_t touchBegin = 0, touchEnd = 0; // contact source in touches_ (collisions)
        float when = 1.0f;                        // earliest touch of the pair in the step
        std::uint32_t seq = 0;                    // place in pair order, to keep sorting stable
        // What a collision enter hands its hooks, read before any hook runs.
        std::size_t contactBegin = 0, contactEnd = 0; // in contacts_, normals toward side a
        Vec3 impulseOnA{0};
        Vec3 velocityA{0}, velocityB{0};
    };
    std::vector<Event> events_;
    std::vector<ContactPoint> contacts_;
    std::vector<Transform*> chainScratch_; // resolveOwners' walk up from a collider
    std::vector<std::pair<ColliderRec*, float>> sweepHits_; // sweepTriggers' hits of one sweep
    std::vector<ColliderRec*> overlapFound_;                // overlapSphere's colliders met, each once
    std::uint32_t overlapMark_ = 0;                         // the last overlapSphere's mark
    std::vector<btScalar> massScratch_;     // compound children's mass shares
    std::vector<JointRec*> reframe_;        // joints of the bodies reshaped by this flush
    Collision scratchCollision_;
    bool dispatching_ = false;

    // Query helpers kept to avoid allocating per call.
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;
};

// A joint constraint's place in its island's solve order, kept in its user id: the highest
// rank is solved first. Joints added later go first (a character is built from the root out,
// so its feet and hands come before its root, whose balance drive has the last word), and a
// joint's drive goes before its own limits and locks, which then hold against it.
inline int solveRank(int jointOrder, bool drive) { return 2 * jointOrder + (drive ? 1 : 0); }

// The world of the live runtime (created on first use).
World& liveWorld();
// For a physics component being made: the live runtime's world (made now if need be), or null
// without a runtime.
World* worldForComponents();
// The live runtime's world if it has one (a component going must not make one).
World* existingWorld();

} // namespace rr::physics_detail
