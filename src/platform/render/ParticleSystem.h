#pragma once
// Simple particle effects: bursts and a steady rate of particles that fly from the object,
// fall with gravity, shrink and fade over their lifetime. Simulated on the CPU every frame (also
// headless, so play state is the same everywhere) and drawn as soft billboards or small meshes
// in one instanced call per effect kind.

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace rr {

struct ParticleBurst {
    float time = 0; // seconds after play
    int count = 10;
};

enum class ParticleShape { Sphere, Cone, Hemisphere };
enum class ParticleRender { Billboard, Mesh };

class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        Vec3 rotationAxis{0, 1, 0};
        float age = 0, lifetime = 1;
        float size = 1;
        float spin = 0; // degrees per second
        float angle = 0;
        Color color;
    };

    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startLifetimeRandom = 0.3f; // fraction shaved off at random
    float startSpeed = 5.0f;
    float startSpeedRandom = 0.4f;
    float startSize = 0.3f;
    float startSizeRandom = 0.4f;
    Color startColor = Color::white();
    // When set, each particle takes a colour between startColor and this one.
    bool randomBetweenColors = false;
    Color startColor2 = Color::white();
    // Multiplies the world's gravity (9.81 down).
    float gravityModifier = 1.0f;
    float drag = 0.5f;
    float emissionRate = 0.0f; // particles per second while playing
    std::vector<ParticleBurst> bursts = {{0, 20}};
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.0f; // cone half angle, degrees, around the object's forward axis
    // Size and alpha at the end of a particle's life, as multipliers.
    float endSize = 0.2f;
    float endAlpha = 0.0f;
    float spinSpeed = 180.0f;
    // Particles alive at most; a file's value (setMaxParticles) also gives the particle list
    // its room as the effect is made, so that emitting allocates nothing.
    int maxParticles = 500;
    ParticleRender renderMode = ParticleRender::Billboard;
    MeshRef mesh;           // for Mesh rendering (default box)
    MaterialRef material;   // optional: shader kind and texture; colour comes from particles
    // Particles move with the object (local) or stay where they were born (world).
    bool localSpace = false;

    // The shipped effects hold at most 80 particles.
    static constexpr int kRoomAtMost = 4096;

    ParticleSystem();
    ~ParticleSystem() override;
    void setMaxParticles(int count);

    void play();
    // Stops emitting; live particles finish unless `clear`.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    // Emits `count` particles now.
    void emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by `dt` scaled seconds (the particle system steps every effect each frame).
    void simulate(float dt);
    // The colour of particle `p` now (start colour faded over its life).
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void onEnable() override;
    void onDisable() override;

private:
    float random01();
    std::vector<Particle> particles_;
    std::size_t nextBurst_ = 0;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    std::uint32_t rng_ = 0x9e3779b9u;
    int slot_ = -1;
};

// Steps every enabled effect after update().
class ParticleWorld final : public RuntimeSystem {
public:
    void frameUpdate(float dt) override;
};

} // namespace rr
