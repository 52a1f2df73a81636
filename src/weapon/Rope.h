#pragma once
// The hit logic of a rope projectile: what the hit does is decided from the tag, name and
// components of whatever the projectile's trigger touches (balloons, enemy parts, props, boxes,
// weapons). Each projectile also lives at most ten seconds.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/Assets.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rr {

class Collider;
class GX_IntractableObject;
class MeshRenderer;
class RigidBody;
class RopeGunMover;

class Rope : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<MeshRenderer> nailRenderer; // the nail model, tinted with the rope colour
    float maxTTL = 10;              // seconds a projectile lives
    float radius = 0;               // kept by the scene format; nothing reads it
    LayerMask PoleLayer;            // kept by the scene format; nothing reads it

    // --- Runtime state ---
    static inline const std::string ENEMY = "Enemy";
    static inline const std::string BURREL = "Burrel";
    static inline const std::string APR_Root = "APR_Root"; // object name of the ragdoll's root
    Ref<RopeGunMover> ropGunMover;  // the flight, on this object or an ancestor
    Ref<RigidBody> rb;              // the projectile's body
    Color MyColor;                  // colour of enemy hit effects (the projectile's own material)
    std::vector<Vec3> startChildScales; // children's local scales at creation, restored every launch
    float currentTTl = 10;          // seconds left
    int collisionCount = 0;         // contacts since launch (the first is not counted)
    bool hit = false;               // the projectile has hit; later contacts are ignored
    bool powerAlreadyInstantiated = false; // this flight spawned a power effect
    // What the last enemy hit was; recorded only.
    bool joint = false;             // a body part
    bool root = false;              // the ragdoll root
    bool head = false;              // the head
    Ref<Transform> pole;            // cleared at every launch, never set

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    // Where a planted nail goes relative to the projectile: up to this far up or down, and this
    // far along world Z (back toward the rig).
    static constexpr float kNailHeightJitter = 0.15f;
    static constexpr float kNailSetBack = -0.5f;
    // Colliders a box hit's blast finds, as a crowd pressed round a box may give.
    static constexpr std::size_t kNearbyRoom = 64;

private:
    void done();
    void plantNail(GX_IntractableObject* prop);
    std::vector<Collider*> nearby_; // what a box hit pushes, listed in kept storage
};

} // namespace rr
