#pragma once
// The tutorial of the early levels. Steps (TutorialObj) sit along the track as trigger volumes;
// when the rig enters one, the step eases the "Tutorial" clock (which the rig runs on) to a stop,
// freezes the enemies it lists and shows its hints until the player does what it asks: fires,
// or presses the super power button. A step's index is saved when it stops, and no step with
// that index or a lower one plays again.
//
// A step ends in one of two ways, and both hand the game back whole: the enemies it froze
// move again and the shared enemy speed factor is 1. A forced stop (a wall broken during a
// step) used to leave both behind, which held every enemy of every later level still.

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class APRController;
class GlobalClock;
class GX_Wall;
class TutorialObj;

class TutorialManager : public Component {
public:
    // --- Runtime state ---
    static inline Ref<TutorialManager> instance;
    static constexpr const char* kClockKey = "Tutorial"; // the clock a step slows
    static constexpr float kPauseSeconds = 0.5f;         // the clock eases to 0 over this
    std::vector<Ref<GlobalClock>> globalClocks; // the clocks on this object, taken at level start
    Ref<GlobalClock> mainGlobalClock;           // the first of them keyed "Tutorial"
    bool isInTutorial = false;                  // a step holds the game
    Ref<TutorialObj> activeTutorial;            // the step holding it, or none

    void awake() override;
    void start() override;

    // A wall broke: the step holding the game, if any, is force-stopped.
    void OnWallBreak(GX_Wall* wall);

    // True while the step `index` has not been completed (the saved progress is below it).
    static bool Check(int index);
    // The saved progress: the index of the last completed step, -1 when none.
    static int SavedIndex();
    static void SaveIndex(int index);

    void SetActiveTutorial(TutorialObj* obj);
    // The gun fired or the super power button was pressed while a step holds the game.
    void StopActiveTutorial();
    // A wall broke while a step holds the game: stop it even when it ignores ordinary stops.
    void ForceStopActiveTutorial();
    void PauseTime();
    void PlayTime();
};

class TutorialObj : public Component {
public:
    // --- Level data (scene-file fields) ---
    int tutorialIndex = 0;
    bool notStopable = false;              // ignores firing and the super power button
    Ref<Animator> tutorialAnim;            // hint animation (optional)
    Ref<SphereCollider> collider;          // the trigger; removed once the rig has entered it
    Ref<GameObject> toturialObj;           // hint object shown while the step holds (optional)
    SceneEvent startCustomEvent;
    SceneEvent stopCustomEvent;
    std::vector<Ref<APRController>> enemies; // frozen while the step holds

    // --- Runtime state ---
    static constexpr float kFreezeDelay = 0.5f; // the enemies freeze this long after the start
    static constexpr float kHintPulseScale = 1.3f;
    static constexpr float kHintPulseSeconds = 0.5f;
    bool frozen = false;                   // the enemies are held (kinematic, speed factor 0)

    void onTriggerEnter(Collider& other) override;

    void Play();
    void Stop();
    void ForceStop();
    void PlayTutorialAnim(bool play);
    void ShowToturialObj(bool show);
    void ExecuteStartEvents();
    void ExecuteStopEvents();

private:
    Sequence FreezeEnemies();
    // The end shared by both stops: progress saved, clock back, enemies released, hints hidden.
    void finish(const char* how);
    void releaseEnemies();
    SequenceHandle freeze_;
};

} // namespace rr
