#pragma once
// The hit logic of a rope projectile: what the hit does is decided from the tag, name and
// components of whatever the projectile's trigger touches (balloons, enemy parts, props, boxes,
// weapons). Each projectile also lives at most ten seconds.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/scenefile/Assets.h"

#include <string>
#include <vector>

namespace rr {

class MeshRenderer;
class RigidBody;
class RopeGunMover;

class Rope : public Component {
public:
    Ref<RopeGunMover> ropGunMover;
    bool hit = false;               // the projectile has hit; later contacts are ignored
    bool joint = false;             // the last enemy hit was a body part
    bool root = false;              // ... the ragdoll root
    bool head = false;              // ... the head
    float radius = 0;
    LayerMask PoleLayer;
    Ref<RigidBody> rb;
    static inline const std::string ENEMY = "Enemy";
    static inline const std::string BURREL = "Burrel";
    Ref<Transform> pole;
    Color MyColor;                  // colour of enemy hit effects
    int collisionCount = 0;         // contacts since launch
    bool powerAlreadyInstantiated = false;
    std::vector<Vec3> startChildScales;
    Ref<MeshRenderer> nailRenderer; // the nail model, tinted with the rope colour
    float maxTTL = 10;
    float currentTTl = 10;
    static inline const std::string APR_Root = "APR_Root";

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    void done();
};

} // namespace rr
