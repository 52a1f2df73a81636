/*
 * Plays two timed sequences, the opening and the victory, that borrow the rig camera, drift its
 * follow offset and then give it back. Both take their offsets from the entry at cutIndex, which
 * the opening advances, so a victory played after it uses the next shot. Within each sequence the
 * order is remember, point, set offset, drift, kill the drift, restore. The opening also fills the
 * audio sources before playing them, and hands over to the ragdolls and the menu while the screen
 * is covered.
 */
#include "level/SecondSceneManager.h"

#include "enemies/Enemy.h"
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
constexpr int kCaptiveVoiceClip = 43;
constexpr int kCaptiveVictoryClip = 42;
constexpr int kFirstVoiceClip = 0; // the men's voices: clips 0 to 5
constexpr int kVoiceClipCount = 6;
constexpr std::size_t kBossSource = 0;
constexpr std::size_t kCaptiveSource = 1;
constexpr float kVictoryMinDistance = 50;
constexpr float kVictoryMaxDistance = 200;
constexpr float kFadeSeconds = 0.25f;

AudioClipRef clip(int id) { return AudioManager::instance ? AudioManager::instance->GetAudio(id) : nullptr; }

void trigger(const Ref<Animator>& anim, const char* name) {
    if (Animator* a = anim.get()) a->setTrigger(name);
}

// The covering and revealing fades take the same time, 0.25 s; without a FadeManager the sequences
// run on unfaded.
void fade(int id) {
    if (FadeManager* f = FadeManager::instance.get()) f->JustFade(id, kFadeSeconds);
}

float shortPause() { return Random::range(0.1f, 0.5f); }
} // namespace

void SecondSceneManager::awake() {
    _instance = this;
    _rigCamera.find(gameObject());
    // The ragdolls wait switched off until the opening hands over to them: what their waking
    // makes is made now, as the level loads.
    std::vector<Enemy*> enemies;
    for (const Ref<GameObject>& ragdoll : RGDL_Characters)
        if (ragdoll) ragdoll->getComponentsInChildren(enemies, true);
    for (Enemy* e : enemies) e->KeepRoom();
}

void SecondSceneManager::Init() {
    // Nothing here clears the flag again, so a second call cannot restart the opening or overwrite
    // the remembered camera state.
    if (playing) return;
    playing = true;
    log::info("cut scene: the second scene plays");
    // Opening starts with a 0.1 s wait, so remember() below stores the gameplay camera before the
    // sequence touches it.
    startSequence(Opening());
    _rigCamera.remember();
    _rigCamera.pointAt(CutSceneView.get());
    _rigCamera.setOffset(CutSceneCamera::at(fromCutScene, cutIndex));
}

// A source's position decides its role, so an empty entry is skipped without shifting the others.
// The upper bound of the draw is exclusive: three laughs give index 0, 1 or 2. An empty audios
// list leaves the boss without a clip.
void SecondSceneManager::loadVoices() {
    for (std::size_t i = 0; i < _audioSources.size(); ++i) {
        AudioSource* source = _audioSources[i].get();
        if (!source) continue;
        source->stop();
        if (i == kBossSource) source->clip = audios.empty() ? nullptr : audios[static_cast<std::size_t>(
                                                                   Random::range(0, static_cast<int>(audios.size())))];
        else if (i == kCaptiveSource) source->clip = clip(kCaptiveVoiceClip);
        else source->clip = clip(kFirstVoiceClip + Random::range(0, kVoiceClipCount));
    }
}

Sequence SecondSceneManager::Opening() {
    co_await wait(0.1f);
    trigger(bossAnim, "Laugh");
    trigger(pranceAnim, "Terrified");
    startSequence(Cheer());
    _rigCamera.pointAt(CutSceneView.get());
    _rigCamera.setOffset(CutSceneCamera::at(fromCutScene, cutIndex));
    _rigCamera.driftOffset(this, CutSceneCamera::at(toCutScene, cutIndex), cutSceneSpeed1, tween_id::CutSceneOffset0,
                           true);
    // Moves on only after both offsets of this shot have been read. Starting from 0, the opening
    // uses entry 0 and the victory entry 1, so both offset lists need an entry for each.
    ++cutIndex;
    loadVoices();
    co_await wait(shortPause());

    // The voices one after another.
    for (const Ref<AudioSource>& source : _audioSources) {
        // The pause runs from the start of a voice, not its end, so long clips overlap. An empty
        // source still costs its pause.
        if (source) source->play();
        co_await wait(shortPause());
    }

    co_await wait(FirstViewDelay);
    fade(FadeManager::kCover);
    // Slightly longer than the 0.25 s fade, so the swap of characters and camera happens behind a
    // full cover.
    co_await wait(0.3f);

    // The animated men give way to the ragdolls that play the level.
    if (Characters) Characters->setActive(false);
    for (const Ref<GameObject>& ragdoll : RGDL_Characters)
        if (ragdoll) ragdoll->setActive(true);
    // The drift's length is level data and may outlast the opening; left running, it would keep
    // moving the offset after the restore.
    tween::kill(tween_id::CutSceneOffset0);
    _rigCamera.restore();
    if (UiManager* menu = UiManager::instance.get()) menu->EnableIt();
    fade(FadeManager::kReveal);
    log::info("cut scene: the second scene hands over to the menu");
}

// Runs beside Opening and triggers one man every 0.2 to 0.5 s, so five men take 1 to 2.5 s. The
// holder is tested again after each wait, since it may have gone in the meantime.
Sequence SecondSceneManager::Cheer() {
    if (!Characters) co_return;
    Ref<GameObject> men = Characters;
    for (int i = 0; men && i < men->transform()->childCount(); ++i) {
        if (Transform* man = men->transform()->getChild(i))
            if (Animator* anim = man->gameObject()->getComponentInChildren<Animator>(true)) anim->setTrigger("Victory");
        co_await wait(Random::range(0.2f, 0.5f));
    }
}

void SecondSceneManager::VictoryDance() {
    log::info("cut scene: the victory dance plays");
    startSequence(Victory());
}

// Borrows the camera afresh, so the opening must have restored it first; otherwise remember()
// would store a cut-scene view as the one to return to.
Sequence SecondSceneManager::Victory() {
    _rigCamera.remember();
    _rigCamera.pointAt(PranceCutScene.get());
    _rigCamera.setOffset(CutSceneCamera::at(fromCutScene, cutIndex));
    co_await wait(0.1f);

    trigger(pranceAnim, "Idle");
    fade(FadeManager::kReveal);
    co_await wait(1.0f);

    // Needs at least two sources; with fewer the victory plays without the captive's voice.
    AudioSource* captive = _audioSources.size() > kCaptiveSource ? _audioSources[kCaptiveSource].get() : nullptr;
    if (Animator* a = pranceAnim.get()) {
        // Root motion lets the dance clip carry the captive along instead of playing on the spot.
        a->applyRootMotion = true;
        a->setTrigger("Victory");
    }
    if (captive) {
        captive->clip = clip(kCaptiveVictoryClip);
        captive->minDistance = kVictoryMinDistance;
        captive->maxDistance = kVictoryMaxDistance;
    }
    if (effect) effect->setActive(true);
    co_await wait(0.2f);

    if (captive) captive->play();
    if (cage) cage->setActive(false);
    _rigCamera.driftOffset(this, CutSceneCamera::at(toCutScene, cutIndex), cutSceneSpeed2, tween_id::CutSceneOffset1,
                           true);
    if (Transform* prt = CongratsPrt.get())
        for (int i = 0; i < prt->childCount(); ++i) prt->getChild(i)->gameObject()->setActive(true);
    // Counted from the start of the drift, not its end: with the defaults of 3 s and 2 s, the
    // camera rests on the final view for about 1 s.
    co_await wait(VictoryDelay);

    tween::kill(tween_id::CutSceneOffset1);
    _rigCamera.restore();
}

// The quoted names are what level data and scene events refer to, so renaming one here breaks
// levels that use it. Runtime state such as cutIndex is left out and starts from its defaults.
RR_REGISTER_COMPONENT(SecondSceneManager, t) {
    t.field("pranceAnim", &SecondSceneManager::pranceAnim);
    t.field("bossAnim", &SecondSceneManager::bossAnim);
    t.field("CutSceneView", &SecondSceneManager::CutSceneView);
    t.field("PranceCutScene", &SecondSceneManager::PranceCutScene);
    t.field("fromCutScene", &SecondSceneManager::fromCutScene);
    t.field("toCutScene", &SecondSceneManager::toCutScene);
    t.field("cutSceneSpeed1", &SecondSceneManager::cutSceneSpeed1);
    t.field("cutSceneSpeed2", &SecondSceneManager::cutSceneSpeed2);
    t.field("FirstViewDelay", &SecondSceneManager::FirstViewDelay);
    t.field("VictoryDelay", &SecondSceneManager::VictoryDelay);
    t.field("audios", &SecondSceneManager::audios);
    t.field("_audioSources", &SecondSceneManager::_audioSources);
    t.field("effect", &SecondSceneManager::effect);
    t.field("CongratsPrt", &SecondSceneManager::CongratsPrt);
    t.field("Characters", &SecondSceneManager::Characters);
    t.field("RGDL_Characters", &SecondSceneManager::RGDL_Characters);
    t.field("cage", &SecondSceneManager::cage);
    t.action("Init", &SecondSceneManager::Init);
    t.action("VictoryDance", &SecondSceneManager::VictoryDance);
}

} // namespace rr
