/*
 * Runs the tutorial one step at a time. The player entering a trigger leads to Play, which
 * registers the step with the manager, slows the clock and schedules the enemy freeze; Stop and
 * ForceStop both end in finish, which saves progress and hands the game back. The manager's
 * activeTutorial is the state they share: finish acts only for the step stored there, and the
 * delayed freeze checks it before touching an enemy. Progress is a single saved index, so
 * completing one step also rules out those numbered below it.
 */
#include "level/TutorialManager.h"

#include "enemies/APRController.h"
#include "level/SaveOrLoadManager.h"
#include "platform/core/GameObject.h"
#include "props/GX_Wall.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/RigidBody.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/GlobalClock.h"
#include "platform/tween/Tween.h"

namespace rr {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr const char* kHintTrigger = "Play";

// A kinematic body ignores forces, so the enemy's parts stop where they are. Unfreezing does not
// restore earlier settings: each body in the list ends up dynamic with gravity on. Empty slots are
// skipped.
void setFrozen(APRController& enemy, bool frozen) {
    for (const Ref<RigidBody>& body : enemy.rb) {
        if (!body) continue;
        body->isKinematic = frozen;
        body->useGravity = !frozen;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TutorialManager

void TutorialManager::awake() {
    // The first manager to wake keeps the slot; a later one does not replace it while that
    // reference holds.
    if (!instance) instance = this;
    // Bound to this component: the handler goes with the level's manager.
    GX_Wall::OnWallBreak.add(this, &TutorialManager::OnWallBreak);
}

void TutorialManager::OnWallBreak(GX_Wall* /*wall*/) {
    // A manager that did not get the slot is subscribed too, so the handler first checks that it
    // is the registered one.
    if (instance.get() == this && isInTutorial) ForceStopActiveTutorial();
}

void TutorialManager::start() {
    globalClocks.clear();
    std::vector<GlobalClock*> clocks;
    gameObject()->getComponents(clocks);
    for (GlobalClock* c : clocks) {
        globalClocks.emplace_back(c);
        // The first clock with the key wins. Others are still listed in globalClocks but are not
        // driven by PauseTime or PlayTime.
        if (!mainGlobalClock && c->key == kClockKey) mainGlobalClock = c;
    }
    if (!mainGlobalClock) log::warningOn(gameObject(), "the tutorial has no clock keyed \"{}\"", kClockKey);
}

int TutorialManager::SavedIndex() {
    if (SaveOrLoadManager* tags = SaveOrLoadManager::instance.get()) return tags->TutorialIndex();
    // Without the tag store (a bare test level) the same key is read directly.
    return SaveStore::instance()
        .loadInt(SaveOrLoadManager::key(SaveOrLoadManager::kTutorialIndexTag))
        .valueOr(-1);
}

void TutorialManager::SaveIndex(int index) {
    if (SaveOrLoadManager* tags = SaveOrLoadManager::instance.get()) tags->setTutorialIndex(index);
    else SaveStore::instance().save(SaveOrLoadManager::key(SaveOrLoadManager::kTutorialIndexTag), index);
}

// The comparison is strict. With nothing saved, -1 < 0 lets step 0 play; with 2 saved, steps 0 to
// 2 are refused and step 3 plays.
bool TutorialManager::Check(int index) { return SavedIndex() < index; }

void TutorialManager::SetActiveTutorial(TutorialObj* obj) { activeTutorial = obj; }

void TutorialManager::StopActiveTutorial() {
    if (TutorialObj* step = activeTutorial.get()) step->Stop();
}

void TutorialManager::ForceStopActiveTutorial() {
    if (TutorialObj* step = activeTutorial.get()) step->ForceStop();
}

void TutorialManager::PauseTime() {
    if (GlobalClock* clock = mainGlobalClock.get()) clock->lerpTimeScale(0, kPauseSeconds);
    // Set at once, while the clock is still easing down, so a wall broken during that half second
    // already stops the step.
    isInTutorial = true;
}

void TutorialManager::PlayTime() {
    if (GlobalClock* clock = mainGlobalClock.get()) clock->setTimeScale(1);
    isInTutorial = false;
}

// ---------------------------------------------------------------------------------------------
// TutorialObj

void TutorialObj::onTriggerEnter(Collider& other) {
    if (!other.gameObject()->compareTag(kPlayerTag)) return;
    // Remove the trigger first: a step fires at most once per level, whatever Play does.
    if (SphereCollider* c = collider.get()) destroy(c);
    collider.reset();
    Play();
}

void TutorialObj::Play() {
    if (!TutorialManager::Check(tutorialIndex)) {
        log::info("tutorial: step {} ({}) was completed before, skipped", tutorialIndex, gameObject()->name);
        return;
    }
    TutorialManager* manager = TutorialManager::instance.get();
    if (!manager) {
        log::warningOn(gameObject(), "tutorial step {} has no tutorial manager in the level", tutorialIndex);
        return;
    }
    // A step that replaces a running one hands its enemies back first.
    if (TutorialObj* previous = manager->activeTutorial.get(); previous && previous != this) previous->releaseEnemies();
    log::info("tutorial: step {} ({}) plays", tutorialIndex, gameObject()->name);
    // Must come before the freeze starts: after its wait, FreezeEnemies gives up unless this step
    // is the active one.
    manager->SetActiveTutorial(this);
    manager->PauseTime();
    freeze_ = startSequence(FreezeEnemies());
    ExecuteStartEvents();
    PlayTutorialAnim(true);
    ShowToturialObj(true);
}

Sequence TutorialObj::FreezeEnemies() {
    co_await wait(kFreezeDelay);
    // A step stopped within the delay has already handed the game back: freezing now would
    // hold its enemies with nothing left to release them.
    const TutorialManager* manager = TutorialManager::instance.get();
    if (!manager || manager->activeTutorial.get() != this) co_return;
    for (const Ref<APRController>& enemy : enemies)
        if (enemy) setFrozen(*enemy, true);
    // The factor is static, so it also holds enemies that this step does not list.
    APRController::moveMultiplier = 0;
    frozen = true;
}

void TutorialObj::Stop() {
    // Such a step ends only through ForceStop, which skips this test.
    if (notStopable) return;
    finish("done");
}

void TutorialObj::ForceStop() { finish("force-stopped"); }

// Takes effect once per run of a step: the active slot is emptied on the first call, so a second
// stop returns at the check. The text in `how` is used only for the log.
void TutorialObj::finish(const char* how) {
    TutorialManager* manager = TutorialManager::instance.get();
    if (!manager || manager->activeTutorial.get() != this) return;
    // Play admits a step only when its index is above the saved one, so this moves progress up,
    // say from 2 to 3. A forced stop counts as completion too.
    TutorialManager::SaveIndex(tutorialIndex);
    // Emptied before the stop events run, so an event that asks this step to stop again does not
    // re-enter the clean-up.
    manager->activeTutorial.reset();
    manager->PlayTime();
    releaseEnemies();
    log::info("tutorial: step {} ({}) {}", tutorialIndex, gameObject()->name, how);
    ExecuteStopEvents();
    PlayTutorialAnim(false);
    ShowToturialObj(false);
}

// Cancels a freeze still waiting out its delay, then releases without looking at `frozen`, so it
// also works for a step that ended before its enemies were held.
void TutorialObj::releaseEnemies() {
    if (freeze_) stopSequence(freeze_);
    freeze_ = {};
    for (const Ref<APRController>& enemy : enemies)
        if (enemy) setFrozen(*enemy, false);
    APRController::moveMultiplier = 1;
    frozen = false;
}

void TutorialObj::PlayTutorialAnim(bool play) {
    Animator* anim = tutorialAnim.get();
    if (!anim) return;
    anim->gameObject()->setActive(play);
    if (play) anim->setTrigger(kHintTrigger);
}

void TutorialObj::ShowToturialObj(bool show) {
    GameObject* hint = toturialObj.get();
    if (!hint) return;
    hint->setActive(show);
    // The pulse loops without end, so it has to be killed when the hint hides, and before a new
    // one starts so that two never drive the same scale.
    tween::kill(hint->transform());
    if (show) tween::scale(hint->transform(), kHintPulseScale, kHintPulseSeconds).setLoops(-1, LoopType::Yoyo);
}

void TutorialObj::ExecuteStartEvents() {
    if (startCustomEvent.isSet()) startCustomEvent.invoke();
}

void TutorialObj::ExecuteStopEvents() {
    if (stopCustomEvent.isSet()) stopCustomEvent.invoke();
}

RR_REGISTER_COMPONENT(TutorialManager, t) {
    t.action("StopActiveTutorial", &TutorialManager::StopActiveTutorial);
    t.action("ForceStopActiveTutorial", &TutorialManager::ForceStopActiveTutorial);
    t.action("PauseTime", &TutorialManager::PauseTime);
    t.action("PlayTime", &TutorialManager::PlayTime);
}

// Play, Stop and ForceStop are exposed as actions so that scene events can run a step without its
// trigger.
RR_REGISTER_COMPONENT(TutorialObj, t) {
    t.field("tutorialIndex", &TutorialObj::tutorialIndex);
    t.field("notStopable", &TutorialObj::notStopable);
    t.field("tutorialAnim", &TutorialObj::tutorialAnim);
    t.field("collider", &TutorialObj::collider);
    t.field("toturialObj", &TutorialObj::toturialObj);
    t.field("startCustomEvent", &TutorialObj::startCustomEvent);
    t.field("stopCustomEvent", &TutorialObj::stopCustomEvent);
    t.field("enemies", &TutorialObj::enemies);
    t.action("Play", &TutorialObj::Play);
    t.action("Stop", &TutorialObj::Stop);
    t.action("ForceStop", &TutorialObj::ForceStop);
}

} // namespace rr
