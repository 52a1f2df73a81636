/*
 * Plays a scripted scene as a coroutine. Init starts CutScene, which waits between shots while it
 * drifts the camera and triggers animations and sounds, and then awaits handOver to return the
 * camera and enable the menu. cutSceneIndex picks the offsets of the current shot. Each drift has
 * its own tween id and is killed before the next one starts, because two at once would write the
 * same follow offset.
 */
#include "level/FirstCutSceneManager.h"

#include "level/FadeManager.h"
#include "menus/UiManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/time/Random.h"
#include "platform/tween/Tween.h"
#include "services/AudioManager.h"
#include "services/GameConstants.h"

namespace rr {

namespace {
// Sound ids of the scene.
constexpr int kCageDropSound = 39;
constexpr int kBossArrivesClip = 37;
constexpr int kBossOrderClip = 38;
constexpr int kCaptiveVoiceClip = 43;
constexpr int kFirstVoiceClip = 0; // the men's voices: clips 0 to 5
constexpr int kVoiceClipCount = 6;
constexpr float kCageDropHeight = 20;
constexpr float kCageDropSeconds = 0.5f;
constexpr int kCageLandedChild = 2;
constexpr float kViewStepBack = 3;
constexpr float kFadeSeconds = 0.25f;

// Gives null when there is no audio manager; playOn skips a null clip, so the scene then runs on
// without these sounds.
AudioClipRef clip(int id) { return AudioManager::instance ? AudioManager::instance->GetAudio(id) : nullptr; }

void playOn(AudioSource* source, const AudioClipRef& c) {
    if (!source || !c) return;
    source->clip = c;
    source->play();
}

void trigger(const Ref<Animator>& anim, const char* name) {
    if (Animator* a = anim.get()) a->setTrigger(name);
}

void fade(int id) {
    if (FadeManager* f = FadeManager::instance.get()) f->JustFade(id, kFadeSeconds);
}
} // namespace

void FirstCutSceneManager::awake() {
    _instance = this;
    _rigCamera.find(gameObject());
    if (Prances) {
        prancesAnim = Prances->gameObject()->getComponentInChildren<Animator>(true);
        prancesAudioSource = Prances->gameObject()->getComponent<AudioSource>();
    }
    if (boss) {
        bossAnim = boss->gameObject()->getComponentInChildren<Animator>(true);
        bossAudioSource = boss->gameObject()->getComponent<AudioSource>();
    }
}

void FirstCutSceneManager::Init() {
    // A second run would step the same cutSceneIndex and compete for the camera, and remember
    // would then store the viewpoint as the target to go back to.
    if (playing) return;
    playing = true;
    log::info("cut scene: the first scene plays");
    // CutScene opens with a wait, so its first camera move comes after the remember and pointAt
    // calls below.
    startSequence(CutScene());
    _rigCamera.remember();
    _rigCamera.pointAt(CutSceneView.get());
    _rigCamera.setOffset(CutSceneCamera::at(fromCutScene, cutSceneIndex));
}

Sequence FirstCutSceneManager::CutScene() {
    co_await wait(0.1f);
    // Shot 0 swings between its two offsets until it is killed by id when the boss arrives.
    _rigCamera.driftOffset(this, CutSceneCamera::at(toCutScene, cutSceneIndex), CutSceneSpeed,
                           tween_id::CutSceneOffset0, true);
    co_await wait(2.0f);

    dropCage();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play(kCageDropSound);
    trigger(prancesAnim, "Terrified");
    co_await wait(1.0f);

    // The boss arrives: the view steps back and the next shot begins.
    playOn(prancesAudioSource.get(), clip(kCaptiveVoiceClip));
    ++cutSceneIndex;
    // The camera follows this viewpoint, so moving it three units back pulls the picture back as
    // well.
    if (Transform* view = CutSceneView.get())
        tween::move(view, view->position() - view->forward() * kViewStepBack, 0.5f).setEase(Ease::Linear);
    // There is no wait between this jump and the kill below, so the old drift gets no step in
    // which to write over the new offset.
    _rigCamera.setOffset(CutSceneCamera::at(fromCutScene, cutSceneIndex));
    if (boss) boss->gameObject()->setActive(true);
    playOn(bossAudioSource.get(), clip(kBossArrivesClip));
    tween::kill(tween_id::CutSceneOffset0);
    _rigCamera.driftOffset(this, CutSceneCamera::at(toCutScene, cutSceneIndex), CutSceneSpeed,
                           tween_id::CutSceneOffset1, false);
    // Raised ahead of the last drift, which calls no setOffset and so starts from where the camera
    // stands. If toCutScene holds only two offsets, index 2 is clamped to 1 and that drift heads
    // for the same end as shot 1.
    ++cutSceneIndex;
    trigger(bossAnim, "Attack");
    co_await wait(3.0f);

    trigger(bossAnim, "GOGO");
    playOn(bossAudioSource.get(), clip(kBossOrderClip));
    co_await wait(1.0f);

    tween::kill(tween_id::CutSceneOffset1);
    // handOver kills this drift 4.35 seconds later (1.5 + 2.5 + 0.35). The default finalSpeed of 2
    // ends well before that; a value above 4.35 would be cut short.
    _rigCamera.driftOffset(this, CutSceneCamera::at(toCutScene, cutSceneIndex), finalSpeed,
                           tween_id::CutSceneOffset2, false);
    co_await wait(1.5f);

    sendTheMenOff();
    co_await handOver();
}

void FirstCutSceneManager::dropCage() {
    Transform* c = cage.get();
    if (!c) return;
    // The cage is placed in the scene where it should land, so its position is read before it is
    // lifted. A cage at height 1 starts at 21 and falls back to 1 in half a second.
    const Vec3 rest = c->position();
    c->gameObject()->setActive(true);
    c->setPosition(rest + Vec3(0, kCageDropHeight, 0));
    // The cage may be destroyed before it lands, so the callback checks a Ref instead of keeping
    // the raw pointer.
    Ref<Transform> landed(c);
    tween::move(c, rest, kCageDropSeconds).setEase(Ease::Linear).onComplete([landed] {
        if (Transform* t = landed.get())
            if (Transform* child = t->getChild(kCageLandedChild)) child->gameObject()->setActive(true);
    });
}

void FirstCutSceneManager::sendTheMenOff() {
    Transform* men = Enemys.get();
    if (!men) return;
    for (int i = 0; i < men->childCount(); ++i) {
        GameObject* man = men->getChild(i)->gameObject();
        Animator* anim = man->getComponentInChildren<Animator>(true);
        if (anim) anim->setTrigger("Run");
        playOn(man->getComponent<AudioSource>(), clip(kFirstVoiceClip + Random::range(0, kVoiceClipCount)));
        if (Transform* first = man->transform()->getChild(0)) first->gameObject()->setActive(true);
        // With root motion on, the run animation itself carries the man away; no tween moves him
        // here.
        if (anim) anim->applyRootMotion = true;
    }
}

Sequence FirstCutSceneManager::handOver() {
    co_await wait(2.5f);
    fade(FadeManager::kCover);
    // The cover takes 0.25 seconds, which leaves about 0.1 seconds of margin before the camera
    // jumps back, so the jump stays hidden.
    co_await wait(0.35f);
    tween::kill(tween_id::CutSceneOffset2);
    _rigCamera.restore();
    if (UiManager* menu = UiManager::instance.get()) menu->EnableIt();
    fade(FadeManager::kReveal);
    log::info("cut scene: the first scene hands over to the menu");
    // Keep this last: the sequence runs on the component being destroyed, so a later step could
    // not rely on its members.
    destroy(gameObject());
}

RR_REGISTER_COMPONENT(FirstCutSceneManager, t) {
    t.field("Prances", &FirstCutSceneManager::Prances);
    t.field("cage", &FirstCutSceneManager::cage);
    t.field("boss", &FirstCutSceneManager::boss);
    t.field("CutSceneView", &FirstCutSceneManager::CutSceneView);
    t.field("fromCutScene", &FirstCutSceneManager::fromCutScene);
    t.field("toCutScene", &FirstCutSceneManager::toCutScene);
    t.field("CutSceneSpeed", &FirstCutSceneManager::CutSceneSpeed);
    t.field("finalSpeed", &FirstCutSceneManager::finalSpeed);
    t.field("Enemys", &FirstCutSceneManager::Enemys);
    t.action("Init", &FirstCutSceneManager::Init);
}

} // namespace rr
