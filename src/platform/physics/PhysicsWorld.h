#pragma once
// The physics world: a Bullet dynamics world stepped at the runtime's fixed 0.02 s step, after
// all fixedUpdate() hooks. Each step it
//   1. adds and rebuilds what changed (new bodies, colliders and joints, changed fields),
//   2. pushes transform moves made by code into the bodies and static colliders,
//   3. steps the simulation,
//   4. writes the bodies' poses back to their transforms and steps the ropes,
//   5. delivers trigger and collision hooks.
//
// Events. A pair of colliders where at least one is a trigger and at least one has a body
// overlaps: onTriggerEnter once when the overlap begins and onTriggerExit once when it ends. A
// pair of solid colliders where at least one body is dynamic touches: onCollisionEnter once
// when the touch begins. Each hook goes to the collider's object and, when the collider
// belongs to a body on another object (a compound), to the body's object too; on both sides.
// When a collider or body leaves the world (disabled, deactivated or destroyed) its pairs end
// without an exit hook; if it comes back while still overlapping, the pair begins again.
//
// Layers. Two colliders meet only when their layers collide in the layer matrix (Physics).
// The solid colliders of a compound body use the body object's layer for contacts; queries
// test each collider's own layer.
//
// The game never sees Bullet: everything Bullet lives behind this class.

#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

class Collider;
class Joint;

namespace physics_detail {
class World;
}

// A collider shape for a debug view.
struct DebugCollider {
    enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh };
    Kind kind = Kind::Box;
    Mat4 pose{1};            // world pose of the shape's centre (no scale: sizes below are scaled)
    Vec3 halfExtents{0};     // box
    float radius = 0;        // sphere, capsule
    float height = 0;        // capsule: end to end
    int direction = 1;       // capsule axis
    const std::vector<Vec3>* points = nullptr; // hull or mesh vertices, in the shape's local space
    bool isTrigger = false;
    bool hasBody = false;
    bool sleeping = false;
    const Collider* collider = nullptr;
};

// A joint for a debug view.
struct DebugJoint {
    Vec3 anchor{0};          // world anchor on the own body
    Vec3 connectedAnchor{0}; // world anchor on the connected body (or in the world)
    Vec3 axis{1, 0, 0};      // world joint X axis
    bool connected = false;  // the constraint is live
    const Joint* joint = nullptr;
};

class PhysicsWorld final : public RuntimeSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;
    // Places the interpolated bodies where they are drawn this frame.
    void lateFrame(float dt) override;
    // Records and Bullet blocks for the physics components of what was woken (see
    // physics_detail::World::keepRoomForComponents).
    void objectsCommitted(const std::vector<GameObject*>& tree) override;
    // Lets go of the records and Bullet blocks kept for the scene that went.
    void sceneUnloaded() override;
    int order() const override { return -100; }

    // Debug views: every collider in the world and every joint, in world space.
    void debugColliders(std::vector<DebugCollider>& out) const;
    void debugJoints(std::vector<DebugJoint>& out) const;

    struct Stats {
        int bodies = 0;        // in the simulation
        int awakeBodies = 0;
        int colliders = 0;
        int constraints = 0;   // Bullet constraints (a joint may use two)
        int touchingPairs = 0; // trigger overlaps and collision touches after the last step
        // Since the world was made: bodies put into Bullet (first time or made again) and joints
        // connected (first time or again). A change of scale alone adds to neither.
        long bodyBuilds = 0;
        long jointBuilds = 0;
        // Since the world was made: bodies and colliders that entered it (each is given the next
        // id, which orders the pairs and events of later ones), even if they left before a step.
        long bodiesAdded = 0;
        long collidersAdded = 0;
    };
    Stats stats() const;
    // Steps taken and the wall time they took, since the world was made (the debug overlay
    // shows the difference per frame; nothing in the simulation reads it).
    struct Timing {
        std::uint64_t steps = 0;
        double seconds = 0;
    };
    Timing timing() const { return timing_; }

    // Steps only the Bullet world, without synchronising transforms or delivering events. For
    // benchmarks that compare the runtime's step with Bullet's own.
    void stepSimulationOnly(float dt);
    // Only the scene sync at the start of a step (code's changes pushed to Bullet), and whether
    // its body pass fetches the coming bodies ahead (always on in the game). For the benchmark
    // that measures what the prefetches bring.
    void syncSceneOnly();
    void setSyncPrefetch(bool on);

    physics_detail::World& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::World> impl_;
    Timing timing_;
};

} // namespace rr
