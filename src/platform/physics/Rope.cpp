/*
 * Simulates a rope as a chain of points whose velocity is not stored but implied by the gap
 * between positions_ and previous_. reset() lays the points out in a straight line at rest;
 * simulate() moves them, then repeatedly pulls neighbours to the segment length while attached
 * ends stay on their transforms. The world lists ropes by raw pointer, so a rope must leave that
 * list before it dies.
 */
#include "platform/physics/Rope.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>

namespace rr {

void physics_detail::World::addRope(Rope& r) {
    // Keeps a rope from being listed twice.
    if (r.world_) return;
    r.world_ = this;
    ropes_.push_back(&r);
}

void physics_detail::World::removeRope(Rope& r) {
    if (r.world_ != this) return;
    ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), &r), ropes_.end());
    // Cleared so that onDestroy() after onDisable() finds nothing left to remove.
    r.world_ = nullptr;
}

void Rope::onEnable() {
    physics_detail::liveWorld().addRope(*this);
    reset();
}
void Rope::onDisable() {
    if (world_) world_->removeRope(*this);
}
void Rope::onDestroy() {
    if (world_) world_->removeRope(*this);
}

Vec3 Rope::startPoint() const {
    if (Transform* t = startAttachment.get()) return t->transformPoint(startOffset);
    return positions_.empty() ? transform()->position() : positions_.front();
}

Vec3 Rope::endPoint() const {
    if (Transform* t = endAttachment.get()) return t->transformPoint(endOffset);
    return positions_.empty() ? transform()->position() : positions_.back();
}

void Rope::reset() {
    // At least two points, or the division by n - 1 would fail.
    const int n = std::max(2, particleCount);
    const Vec3 a = startAttachment ? startAttachment->transformPoint(startOffset) : transform()->position();
    Vec3 dir = endAttachment ? endAttachment->transformPoint(endOffset) - a : Vec3(0, -1, 0);
    // Ends that coincide give no direction, so the rope hangs straight down.
    dir = math::sqrMagnitude(dir) > 1e-12f ? math::normalized(dir) : Vec3(0, -1, 0);
    positions_.resize(std::size_t(n));
    // Spacing comes from length, not from the distance between the ends, so the last point may
    // miss its attachment until simulate() pins it.
    const float segment = std::max(0.0f, length) / float(n - 1);
    for (int i = 0; i < n; ++i) positions_[std::size_t(i)] = a + dir * (segment * float(i));
    previous_ = positions_;
}

float Rope::currentLength() const {
    float total = 0;
    for (std::size_t i = 1; i < positions_.size(); ++i) total += math::distance(positions_[i - 1], positions_[i]);
    return total;
}

void Rope::simulate(float dt, const Vec3& gravity) {
    if (int(positions_.size()) != std::max(2, particleCount)) reset();
    const std::size_t n = positions_.size();
    const bool pinStart = startAttachment.isSet();
    const bool pinEnd = endAttachment.isSet();
    // Gravity enters as a displacement: -10 with a dt of 0.02 adds -0.004 per step.
    const Vec3 accel = gravity * (gravityScale * dt * dt);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = positions_[i];
        positions_[i] = p + (p - previous_[i]) * keep + accel;
        previous_[i] = p;
    }
    const Vec3 a = pinStart ? startPoint() : positions_.front();
    const Vec3 b = pinEnd ? endPoint() : positions_.back();
    const float segment = std::max(0.0f, length) / float(n - 1);
    // Correcting one segment disturbs its neighbours, so more passes make a stiffer rope.
    for (int pass = 0; pass < std::max(1, iterations); ++pass) {
        if (pinStart) positions_.front() = a;
        if (pinEnd) positions_.back() = b;
        for (std::size_t i = 1; i < n; ++i) {
            Vec3& p = positions_[i - 1];
            Vec3& q = positions_[i];
            const Vec3 d = q - p;
            const float len = math::magnitude(d);
            // Coincident points have no direction to correct along, and dividing by len would
            // fail.
            if (len < 1e-9f) continue;
            // Points 1.5 apart with a segment of 1 give a fix of 0.5: two free points move 0.25
            // each, while beside a pinned end the free one takes it all. Points too close get a
            // negative fix and are pushed apart.
            const Vec3 fix = d * ((len - segment) / len);
            const bool fixedP = (i - 1 == 0 && pinStart);
            const bool fixedQ = (i == n - 1 && pinEnd);
            // Happens only with two points, both pinned: neither may move.
            if (fixedP && fixedQ) continue;
            if (fixedP) q -= fix;
            else if (fixedQ) p += fix;
            else {
                p += fix * 0.5f;
                q -= fix * 0.5f;
            }
        }
    }
    if (pinStart) positions_.front() = a;
    if (pinEnd) positions_.back() = b;
}

RR_REGISTER_COMPONENT(Rope, t) {
    t.field("particleCount", &Rope::particleCount);
    t.field("length", &Rope::length);
    t.field("startAttachment", &Rope::startAttachment);
    t.field("endAttachment", &Rope::endAttachment);
    t.field("startOffset", &Rope::startOffset);
    t.field("endOffset", &Rope::endOffset);
    t.field("damping", &Rope::damping);
    t.field("gravityScale", &Rope::gravityScale);
    t.field("iterations", &Rope::iterations);
}

} // namespace rr
