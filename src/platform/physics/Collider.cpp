/*
 * Ties each collider's life to the physics world and lists the collider fields a scene file can
 * set. Construction announces the shape to the world and destruction withdraws it, while enabling
 * and disabling add and remove the collider itself. The body a collider moves with is not stored
 * here but looked up through the parents on each call.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scenefile/TypeRegistry.h"

namespace rr {

namespace {
MeshCollider::MeshProvider& providerSlot() {
    // A function-local static is built on first call, so the slot is ready even for a static
    // initialiser elsewhere.
    static MeshCollider::MeshProvider provider;
    return provider;
}
} // namespace

Collider::Collider(Shape shape) : shape_(shape) {
    if (physics_detail::World* w = physics_detail::worldForComponents()) w->expectCollider(shape_);
}
Collider::~Collider() {
    if (physics_detail::World* w = physics_detail::existingWorld()) w->forgetCollider(shape_);
}

void Collider::onEnable() { physics_detail::liveWorld().addCollider(*this); }
void Collider::onDisable() {
    // world_ starts null, so a collider that never entered a world skips the removal.
    if (world_) world_->removeCollider(*this);
}
void Collider::onDestroy() {
    if (world_) world_->removeCollider(*this);
}

// A RigidBody whose rec_ is null is passed over and the climb goes on, so a collider under such a
// body can resolve to a grandparent's.
RigidBody* Collider::attachedRigidbody() const {
    if (!rec_) return nullptr;
    // The nearest body in the world on this object or above it; this also holds between a
    // hierarchy change and the step that re-attaches the collider.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* body = t->gameObject()->getComponent<RigidBody>(); body && body->rec_) return body;
    return nullptr;
}

void MeshCollider::setMeshProvider(MeshProvider provider) { providerSlot() = std::move(provider); }
const MeshCollider::MeshProvider& MeshCollider::meshProvider() { return providerSlot(); }

template <class T>
void colliderFields(TypeBuilder<T>& t) {
    t.field("isTrigger", &Collider::isTrigger);
    t.field("center", &Collider::center);
}

RR_REGISTER_COMPONENT(BoxCollider, t) {
    colliderFields(t);
    t.field("size", &BoxCollider::size);
}
RR_REGISTER_COMPONENT(SphereCollider, t) {
    colliderFields(t);
    t.field("radius", &SphereCollider::radius);
}
RR_REGISTER_COMPONENT(CapsuleCollider, t) {
    colliderFields(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}
// sharedMesh is not registered, so it can only be set from code.
RR_REGISTER_COMPONENT(MeshCollider, t) {
    colliderFields(t);
    t.field("convex", &MeshCollider::convex);
    t.field("vertices", &MeshCollider::vertices);
    t.field("triangles", &MeshCollider::triangles);
}

} // namespace rr
