#pragma once
// A figure carried up by balloons. It rises once the rig is within three stops of it, faster the
// more balloons it still has; when the rig passes its stop the balloons burst one by one and it
// falls, and on landing it may dance (its events are wired in the template). Shots and nails do
// nothing to the figure itself; its balloons are ordinary balloons.

#include "platform/scenefile/Assets.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/sequence/Sequence.h"
#include "props/GX_IntractableObject.h"

#include <string>
#include <vector>

namespace rr {

class GX_Baloon;
class GunMovement;

class GX_FlyingMan : public GX_IntractableObject {
public:
    // Seconds the rig looks at the figure as it passes, and between two bursts.
    static constexpr float kLookSeconds = 3.2f;
    static constexpr float kBurstInterval = 0.1f;
    // Stops ahead of the rig at which the figure starts to rise.
    static constexpr int kRiseStopsAhead = 3;
    // Length of the landing probe below `man`.
    static constexpr float kGroundProbe = 0.2f;

    // --- Level data (scene-file fields) ---
    bool canSee = false;          // the rig turns to look at it as it passes
    SceneEvent onAwakeEvent;      // raised at level start
    SceneEvent flyEvent;          // raised once, when it starts to rise
    SceneEvent fallEvent;         // raised every frame of the fall
    SceneEvent onGroundEvent;     // raised once, on landing (the dance)
    float flySpeed = 1;           // rise speed per balloon
    std::vector<Ref<GX_Baloon>> baloons; // the balloons that carry it
    Ref<GameObject> man;          // the figure's body: where the landing probe starts
    float fallSpeed = 1;
    LayerMask groundMask;         // layers of the landing probe
    std::string groundTag;        // tag the landing surface must carry

    // --- Runtime state ---
    bool doFlyEvent = true;       // flyEvent is still to come
    float baloonCount = 0;        // carrying balloons as last counted
    bool canFly = false;          // the rise has begun
    bool activeDanceAnimation = true; // onGroundEvent is still to come
    bool fall = false;
    bool onGround = false;
    Ref<GunMovement> movement;
    bool cameraFocused = false;   // the pass has been handled

    void start() override;
    void update() override;
    void OnTrigger(AttachedNail*) override {}
    void HitObject(Rope*) override {}

    Sequence ExplodeAllBalloons();
    void DoFly();
    void DoFall();

private:
    void dropBurstBalloons();
};

} // namespace rr
