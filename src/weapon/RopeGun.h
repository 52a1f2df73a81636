#pragma once
// The rig's gun: while the pointer is held it turns toward the touched point and fires one pooled
// projectile per fire delay from its muzzle, with recoil and the shot sound; released, it returns
// to its rest pose and idles.
//
// The touched point is the scene point under the finger: the ray from the camera through the
// pointer, cast against what a shot can hit. The gun sits below and beside the camera, so turning
// toward a point at a fixed depth on that ray would send the shot over or past anything standing
// farther away; aiming the muzzle's line at the hit point makes the rope hit what the finger
// covers at every distance. Where the ray hits nothing (sky) the gun aims at the ray's far point.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneLoader.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tween.h"
#include "weapon/GunTypes.h"

#include <string>
#include <vector>

namespace rr {

class Animator;
class AudioSource;
class Camera;

struct AnimationInfo {
    AnimationType type = AnimationType::Idle;
    int maxCount = 0; // number of trigger variants of that kind
};

// Recoil and idle through animator triggers named "Idle0".."IdleN", "Fire0".."FireN".
class GX_GunAnimations : public Component {
public:
    std::vector<AnimationInfo> animations;
    AnimationType currentAnimationType = AnimationType::None;
    Ref<Animator> animator;

    void awake() override;
    void PlayAnimationTrigger(AnimationType type);
    // "Idle" or "Fire" followed by a random variant number; empty when the kind has no entry.
    std::string GetAnimationTrigger(AnimationType type) const;
};

class RopeGun : public Component {
public:
    static inline float FireRateMultiplier = 1; // divides the fire delay; 1 again at every scene load

    // --- Level data (scene-file fields) ---
    Ref<Transform> firePoint;        // the muzzle (child 0 of child 0 of child 0 when not authored)
    float firedelay = 0.2f;          // seconds between shots (set again at play start)
    TemplateRef fakeBulletBlueprint; // a crossbow's loaded bolt, shown while not firing
    Ref<Transform> fakeBulletTransform; // where the bolt sits
    float defaultBulletSpeed = 3000; // speed given to every shot
    int multiShotChance = 0;         // kept by the scene format; nothing reads it
    LayerMask aimLayers = LayerMask::everything(); // what the touch ray can land on
    float aimDistance = 150;         // length of the touch ray; its end is the aim point over sky

    // --- Runtime state ---
    Ref<Transform> gunRecoil;        // the recoil pivot: child 0
    Ref<AudioSource> audioSource;    // the shot sound
    bool inFire = false;             // a shot's fire delay is running
    Ref<Transform> MyTransform;
    Ref<GameObject> RopeProjectile;  // the projectile fired last
    float delayIdleTime = 2;         // seconds after release before idling (firedelay / 1.3)
    Ref<Camera> _camera;             // the camera the pointer aims through (the main one if unset)
    Vec3 defaultRotation{0};         // rest pose, local Euler angles
    Vec3 _targetPosition{0};         // top of the idle bob
    Ref<GX_GunAnimations> gunAnimation;
    TweenHandle coreIdle;            // the return-to-rest tween
    Ref<GameObject> fakeBullet;      // the bolt made from fakeBulletBlueprint
    int shotCount = 0;               // projectiles this gun has launched (run reports read it)

    void start() override;
    void update() override;

    void DetectMousePos();
    void Shoot(bool ignoreSuperPowers);
    void AddRope();
    void PlayShootSound();
    void SetupFireDelay(float newFireDelay) { firedelay = newFireDelay; }
    void DoIdle();
    // The world point the gun aims at for a pointer at `screen`: the first scene point under it
    // (aimLayers, solid colliders only) within aimDistance, else the ray's end.
    Vec3 AimPointUnder(const Vec2& screen) const;
    // Turns the gun so that the muzzle's line of fire passes through `target`.
    void AimAt(const Vec3& target);

private:
    void Fire();
    void Recoil();
    Sequence FireDelay();
    Sequence DelayIdle();
    TweenHandle idleBob_; // the bob of the rest pose; one at a time
};

} // namespace rr
