/*
 * Emits particles and moves, ages and removes them on the CPU. play() resets the clock and runs a
 * zero-length step; from then on ParticleWorld calls simulate() each frame for every listed effect
 * that is playing. A step fires due bursts and the steady rate through emit(), then integrates all
 * particles and drops the expired ones. emitting_ says whether new ones are due from the clock,
 * while playing_ stays set until the last one is gone, so a stopped effect still finishes.
 * colorOf() and sizeOf() work out the fade from age without storing it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace rr {

// A 32-bit xorshift step. The top 24 bits fit a float exactly, so the result runs from 0 up to,
// but not including, 1.
float ParticleSystem::random01() {
    // Its own generator: effects must not shift the game's random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

ParticleSystem::ParticleSystem() {
    if (Runtime::exists()) RenderWorld::get().particles.expect();
}

ParticleSystem::~ParticleSystem() {
    if (!Runtime::exists()) return;
    if (RenderWorld* w = Runtime::get().findSystem<RenderWorld>()) w->particles.forget();
}

// Only emit() enforces the limit: lowering it removes no live particles, and reserve never gives
// room back.
void ParticleSystem::setMaxParticles(int count) {
    maxParticles = count;
    // A file asking for a huge effect gets room for kRoomAtMost; more would grow as it emits.
    particles_.reserve(static_cast<std::size_t>(std::clamp(count, 0, kRoomAtMost)));
}

// Does nothing while disabled. Particles left from an earlier run are kept and count towards
// maxParticles.
void ParticleSystem::play() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    // Bursts at time 0 appear at once, as the effect is placed.
    simulate(0);
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
    // With particles left, the effect still counts as playing, so ParticleWorld goes on stepping
    // them until they expire.
    playing_ = !particles_.empty();
}

// Also works without play(): playing_ is set at the end so the new particles get stepped. Requests
// past maxParticles are dropped, not queued.
void ParticleSystem::emit(int count) {
    const Transform* t = transform();
    const Vec3 origin = localSpace ? Vec3(0) : t->position();
    const Quat rot = localSpace ? math::identity() : t->rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vec3 dir;
        // A uniform direction on the sphere, then bent into the shape.
        const float z = random01() * 2 - 1, a = random01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
        // An even z with an even angle around it covers the sphere evenly by area; three even
        // coordinates would crowd the corners.
        dir = Vec3(r * std::cos(a), r * std::sin(a), z);
        if (shape == ParticleShape::Hemisphere) dir.y = std::fabs(dir.y);
        if (shape == ParticleShape::Cone) {
            // Drawing the cosine evenly between cos(angle) and 1 spreads directions evenly over
            // the cap. At 25 degrees that is 0.906 to 1, around local z.
            const float ca = std::cos(shapeAngle * kDeg2Rad);
            const float cz = ca + (1 - ca) * random01();
            const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
            const float b = random01() * 2 * kPi;
            dir = Vec3(sz * std::cos(b), sz * std::sin(b), cz);
        }
        dir = rot * dir;
        p.position = origin + dir * (shapeRadius * random01());
        // The random part only slows: speed 5 with a fraction of 0.4 gives 3 to 5.
        p.velocity = dir * startSpeed * (1 - startSpeedRandom * random01());
        // The floor keeps the age / lifetime division in colorOf() and sizeOf() away from zero.
        p.lifetime = std::max(0.01f, startLifetime * (1 - startLifetimeRandom * random01()));
        p.size = startSize * (1 - startSizeRandom * random01());
        p.spin = spinSpeed * (random01() * 2 - 1);
        p.angle = random01() * 360;
        // The small z offset leaves something to normalise when all three draws are exactly 0.5.
        p.rotationAxis = math::normalized(Vec3(random01() - 0.5f, random01() - 0.5f, random01() - 0.5f) + Vec3(0, 0, 1e-3f));
        p.color = randomBetweenColors ? lerp(startColor, startColor2, random01()) : startColor;
        particles_.push_back(p);
    }
    if (count > 0) playing_ = true;
}

// Emission comes before the motion, so particles born in this call already move and age by dt.
void ParticleSystem::simulate(float dt) {
    if (emitting_) {
        time_ += dt;
        // The cursor only moves forward, so bursts need to be listed by rising time; a late entry
        // holds back those after it.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
            emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        if (emissionRate > 0) {
            // Carries the fraction between frames: 30 per second at 0.016 s adds 0.48 a step, so
            // the third step reaches 1.44, emits one and keeps 0.44.
            emitDebt_ += emissionRate * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            emit(n);
        }
        if (time_ >= duration) {
            if (loop) {
                // The overshoot carries into the next cycle, so the loop keeps its period: with
                // duration 1, a time of 1.03 goes on from 0.03. The floor keeps the divisor above
                // zero.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_) ++nextBurst_;
            } else {
                emitting_ = false;
            }
        }
    }
    const Vec3 g(0, -9.81f * gravityModifier, 0);
    // Exponential decay does not depend on the frame rate: drag 0.5 leaves about 61% of the speed
    // after one second, however many steps that took.
    const float dragK = std::exp(-drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * dragK;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    playing_ = emitting_ || !particles_.empty();
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = math::clamp01(p.age / p.lifetime);
    Color c = p.color;
    // Squaring t holds the alpha up early: with endAlpha 0, a particle halfway through its life
    // still has 75% of it. Size shrinks linearly instead.
    c.a *= math::lerp(1.0f, endAlpha, t * t);
    return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = math::clamp01(p.age / p.lifetime);
    return p.size * math::lerp(1.0f, endSize, t);
}

void ParticleSystem::onEnable() {
    Runtime::get().system<ParticleWorld>();
    RenderWorld::get().particles.add(this, slot_);
    // The handle index gives effects different sequences. It must be set before play(), whose
    // bursts at time 0 already draw numbers.
    rng_ = 0x9e3779b9u ^ (handleIndex() * 2654435761u);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    // A pooled effect comes back clean.
    particles_.clear();
    playing_ = emitting_ = false;
    if (RenderWorld* w = RenderWorld::find()) w->particles.remove(slot_);
}

void ParticleWorld::frameUpdate(float dt) {
    RenderWorld* w = RenderWorld::find();
    if (!w) return;
    for (ParticleSystem* p : w->particles.items())
        if (p->isPlaying()) p->simulate(dt);
}

RR_REGISTER_RECORD(ParticleBurst, t) {
    t.field("time", &ParticleBurst::time);
    t.field("count", &ParticleBurst::count);
}
// The numbers must match the order in which the enum declares its values.
RR_REGISTER_ENUM(ParticleShape, {{"Sphere", 0}, {"Cone", 1}, {"Hemisphere", 2}});
RR_REGISTER_ENUM(ParticleRender, {{"Billboard", 0}, {"Mesh", 1}});

RR_REGISTER_COMPONENT(ParticleSystem, t) {
    t.field("duration", &ParticleSystem::duration);
    t.field("loop", &ParticleSystem::loop);
    t.field("playOnAwake", &ParticleSystem::playOnAwake);
    t.field("startLifetime", &ParticleSystem::startLifetime);
    t.field("startLifetimeRandom", &ParticleSystem::startLifetimeRandom);
    t.field("startSpeed", &ParticleSystem::startSpeed);
    t.field("startSpeedRandom", &ParticleSystem::startSpeedRandom);
    t.field("startSize", &ParticleSystem::startSize);
    t.field("startSizeRandom", &ParticleSystem::startSizeRandom);
    t.field("startColor", &ParticleSystem::startColor);
    t.field("randomBetweenColors", &ParticleSystem::randomBetweenColors);
    t.field("startColor2", &ParticleSystem::startColor2);
    t.field("gravityModifier", &ParticleSystem::gravityModifier);
    t.field("drag", &ParticleSystem::drag);
    t.field("emissionRate", &ParticleSystem::emissionRate);
    t.field("bursts", &ParticleSystem::bursts);
    t.field("shape", &ParticleSystem::shape);
    t.field("shapeRadius", &ParticleSystem::shapeRadius);
    t.field("shapeAngle", &ParticleSystem::shapeAngle);
    t.field("endSize", &ParticleSystem::endSize);
    t.field("endAlpha", &ParticleSystem::endAlpha);
    t.field("spinSpeed", &ParticleSystem::spinSpeed);
    t.property("maxParticles", &ParticleSystem::setMaxParticles);
    t.field("renderMode", &ParticleSystem::renderMode);
    t.field("mesh", &ParticleSystem::mesh);
    t.field("material", &ParticleSystem::material);
    t.field("localSpace", &ParticleSystem::localSpace);
}

} // namespace rr
