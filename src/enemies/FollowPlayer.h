#pragma once
// Pursuit: when the rig comes within reach of the character's stop, the ragdoll starts walking at
// it; a body that gets within 1.5 units of the rig ends the level as lost. Also the boss leap, a
// sound zone the rig passes, and a shrink-away helper.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/sequence/Sequence.h"

namespace rr {

class APRController;
class AudioSource;
class Enemy;

class FollowPlayer : public Component {
public:
    // --- Level data (scene-file fields) ---
    float maxDistance = 12;   // reach; set again 1.5 s after level start from the character's stop

    // --- Runtime state ---
    bool follow = false;      // pursuit has started
    Ref<Transform> player;    // the rig
    Ref<Transform> MyTransform;
    Ref<APRController> apr;
    Ref<Enemy> enemy;
    bool firstTime = true;
    bool DIS_CHECKER = false; // the catch check keeps running
    bool Init_CHECKER = true; // the reach check keeps running
    bool ok = false;          // the reach distance was met

    void start() override;
    void onEnable() override;

    void SetPlayer();
    void Init();
    void ToggleCheckPlayerDistance(bool status);
    Sequence CheckDistance();
    Sequence CheckPlayerDistance();
    void BossYellingRepeat();

private:
    Sequence LevelStart();
    bool started_ = false;
};

class BossActions : public Component {
public:
    // --- Level data (scene-file fields) ---
    Ref<Transform> MyTransform;  // the point whose distance to the rig is measured
    float MaxDistanceToJump = 8; // leap distance

    // --- Runtime state ---
    Ref<APRController> apr;
    Ref<Enemy> enemy;
    Ref<Transform> Player;
    bool _active = false;
    bool jump = false;

    void awake() override;
    void start() override;
    void update() override;
    void SetPlayer();

private:
    Sequence Arm();
};

// Plays a sound when the rig passes through its trigger.
class Parkor : public Component {
public:
    Ref<AudioSource> _audioSource;

    void awake() override;
    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// Shrinks its object away 2.5 s after each time it is enabled.
class Invisible : public Component {
public:
    void onEnable() override;

private:
    Sequence ShrinkAway();
};

} // namespace rr
