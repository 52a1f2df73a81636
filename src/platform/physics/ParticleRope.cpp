/*
 * Simulates a hanging rope as particles whose velocity is implied by the gap between positions_
 * and previous_. Enabling puts the rope on the world's list and lays it out straight; simulate()
 * then moves the particles freely and pulls neighbours back to the segment length over several
 * passes. Both lists must stay the same size, which reset() ensures.
 */
#include "platform/physics/ParticleRope.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/detail/BulletWorld.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>

namespace rr {

// The early return keeps a rope from being listed, and so stepped, twice.
void physics_detail::World::addRope(ParticleRope& r) {
    if (r.world_) return;
    r.world_ = this;
    ropes_.push_back(&r);
}

void physics_detail::World::removeRope(ParticleRope& r) {
    if (r.world_ != this) return;
    ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), &r), ropes_.end());
    r.world_ = nullptr;
}

ParticleRope::ParticleRope() {
    positions_.reserve(static_cast<std::size_t>(particleCount));
    previous_.reserve(static_cast<std::size_t>(particleCount));
}

// Re-enabling lays the rope out afresh, so old motion is lost and paying out starts again.
void ParticleRope::onEnable() {
    physics_detail::liveWorld().addRope(*this);
    reset();
}
void ParticleRope::onDisable() {
    if (world_) world_->removeRope(*this);
}
void ParticleRope::onDestroy() {
    if (world_) world_->removeRope(*this);
}

Vec3 ParticleRope::startPoint() const {
    if (Transform* t = startAttachment.get()) return t->transformPoint(startOffset);
    return positions_.empty() ? transform()->position() : positions_.front();
}

Vec3 ParticleRope::endPoint() const {
    if (Transform* t = endAttachment.get()) return t->transformPoint(endOffset);
    return positions_.empty() ? transform()->position() : positions_.back();
}

// Particles are spaced by rest length, not stretched to the end attachment: with ends 3 apart,
// length 2 and 16 particles, they sit 2/15 apart and stop at 2. The first simulate() pins the last
// one.
void ParticleRope::reset() {
    const int n = std::max(2, particleCount);
    const Vec3 a = startAttachment ? startAttachment->transformPoint(startOffset) : transform()->position();
    Vec3 dir = endAttachment                              ? endAttachment->transformPoint(endOffset) - a
               : math::sqrMagnitude(layDirection) > 1e-12f ? transform()->transformDirection(layDirection)
                                                           : Vec3(0, -1, 0);
    // Catches attachments that coincide, which give no direction to normalise.
    dir = math::sqrMagnitude(dir) > 1e-12f ? math::normalized(dir) : Vec3(0, -1, 0);
    positions_.resize(std::size_t(n));
    // Must precede restLength(), which reads it: a rope that pays out starts with every particle
    // at the start point.
    paidOut_ = 0;
    const float segment = std::max(0.0f, restLength()) / float(n - 1);
    for (int i = 0; i < n; ++i) positions_[std::size_t(i)] = a + dir * (segment * float(i));
    previous_ = positions_;
}

float ParticleRope::currentLength() const {
    float total = 0;
    for (std::size_t i = 1; i < positions_.size(); ++i) total += math::distance(positions_[i - 1], positions_[i]);
    return total;
}

void ParticleRope::simulate(float dt, const Vec3& gravity) {
    if (int(positions_.size()) != std::max(2, particleCount)) reset();
    const std::size_t n = positions_.size();
    const bool pinStart = startAttachment.isSet();
    const bool pinEnd = endAttachment.isSet();
    const Vec3 accel = gravity * (gravityScale * dt * dt);
    const float keep = 1.0f - std::clamp(damping, 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = positions_[i];
        // Constraint fixes below change positions_ but not previous_, so they carry into the next
        // step's velocity.
        positions_[i] = p + (p - previous_[i]) * keep + accel;
        previous_[i] = p;
    }
    const Vec3 a = pinStart ? startPoint() : positions_.front();
    const Vec3 b = pinEnd ? endPoint() : positions_.back();
    // At speed 10 and a 0.02 s step, 0.2 units come out per step.
    if (payOutSpeed > 0) paidOut_ = std::min(length, paidOut_ + payOutSpeed * dt);
    const float segment = std::max(0.0f, restLength()) / float(n - 1);
    for (int pass = 0; pass < std::max(1, iterations); ++pass) {
        // The free motion above moved the pinned ends too, so they go back before segments are
        // measured.
        if (pinStart) positions_.front() = a;
        if (pinEnd) positions_.back() = b;
        for (std::size_t i = 1; i < n; ++i) {
            Vec3& p = positions_[i - 1];
            Vec3& q = positions_[i];
            const Vec3 d = q - p;
            const float len = math::magnitude(d);
            // Coincident particles give no direction to push along, and dividing by len would
            // fail.
            if (len < 1e-9f) continue;
            // With len 0.3 and segment 0.2, fix is 0.1 long and two free particles move 0.05 each;
            // a compressed pair gets a negative factor and is pushed apart.
            const Vec3 fix = d * ((len - segment) / len);
            const bool fixedP = (i - 1 == 0 && pinStart);
            const bool fixedQ = (i == n - 1 && pinEnd);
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

// paidOut_ and the particle lists are not registered because reset() rebuilds them.
RR_REGISTER_COMPONENT(ParticleRope, t) {
    t.field("particleCount", &ParticleRope::particleCount);
    t.field("length", &ParticleRope::length);
    t.field("startAttachment", &ParticleRope::startAttachment);
    t.field("endAttachment", &ParticleRope::endAttachment);
    t.field("startOffset", &ParticleRope::startOffset);
    t.field("endOffset", &ParticleRope::endOffset);
    t.field("damping", &ParticleRope::damping);
    t.field("gravityScale", &ParticleRope::gravityScale);
    t.field("iterations", &ParticleRope::iterations);
    t.field("layDirection", &ParticleRope::layDirection);
    t.field("payOutSpeed", &ParticleRope::payOutSpeed);
}

} // namespace rr
