/*
 * Forwards the runtime's step, frame and scene callbacks to physics_detail::World, which does the
 * work, so that users of the public header need no Bullet types. It also keeps the step timing and
 * defines the small lookups of Collision and RaycastHit.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/detail/BulletWorld.h"

#include <chrono>

namespace rr {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics_detail::World>(*this)) {}
// Defined here because unique_ptr needs the complete World type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Only steps taken through here are timed; stepSimulationOnly() and syncSceneOnly() leave timing_
// alone.
void PhysicsWorld::fixedStep(float dt) {
    const auto start = std::chrono::steady_clock::now();
    impl_->step(dt);
    timing_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++timing_.steps;
}
void PhysicsWorld::objectsCommitted(const std::vector<GameObject*>& tree) { impl_->keepRoomForComponents(tree); }
void PhysicsWorld::sceneUnloaded() { impl_->dropSpareRecords(); }
void PhysicsWorld::lateFrame(float) { impl_->updateDisplay(Runtime::get().fixedStepFraction()); }
void PhysicsWorld::stepSimulationOnly(float dt) { impl_->stepBulletOnly(dt); }
void PhysicsWorld::syncSceneOnly() { impl_->syncFromScene(0); }
void PhysicsWorld::setSyncPrefetch(bool on) { impl_->prefetchInSync = on; }
void PhysicsWorld::debugColliders(std::vector<DebugCollider>& out) const { impl_->debugColliders(out); }
void PhysicsWorld::debugJoints(std::vector<DebugJoint>& out) const { impl_->debugJoints(out); }
PhysicsWorld::Stats PhysicsWorld::stats() const { return impl_->stats(); }

// A default-constructed Collision has no collider and yields null.
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

} // namespace rr
