#pragma once
// Collision shapes. A collider belongs to the nearest body on its own object or an ancestor
// (attachedRigidbody); without one it is static, and it follows its transform when code moves
// it. A trigger reports overlaps (onTriggerEnter/onTriggerExit) instead of colliding.
//
// Shape sizes are in the object's local units and scale with its transform. Fields may be
// changed at run time; the change is applied at the next physics step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <memory>

namespace rr {

class RigidBody;
class GameObject;

namespace physics_detail {
struct ColliderRec;
class World;
} // namespace physics_detail

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    bool isTrigger = false;
    Vec3 center{0}; // shape centre in the object's local space

    // The world keeps a record and room for this collider from its making to its end (see
    // RigidBody's constructor).
    explicit Collider(Shape shape);
    ~Collider() override;
    Shape shapeType() const { return shape_; }
    // The body this collider moves with, or null for a static collider (or one not in the world).
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class physics_detail::World;
    Shape shape_;
    physics_detail::ColliderRec* rec_ = nullptr;
    physics_detail::World* world_ = nullptr;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 size{1}; // full edge lengths
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    int direction = 1; // axis of the capsule: 0 = X, 1 = Y, 2 = Z
};

// A convex hull of a vertex list (on bodies or static), or, with convex false, a triangle mesh
// for static level geometry. A non-convex mesh on a body collides as its hull.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    bool convex = true;
    // Given in the scene file or by code; when both are empty the mesh provider is asked.
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    std::shared_ptr<const MeshData> sharedMesh;

    // Where a mesh collider without vertices gets its mesh (the renderer installs one that
    // returns the object's rendered mesh). Pass an empty function to remove it.
    using MeshProvider = std::function<std::shared_ptr<const MeshData>(const GameObject&)>;
    static void setMeshProvider(MeshProvider provider);
    static const MeshProvider& meshProvider();
};

} // namespace rr
