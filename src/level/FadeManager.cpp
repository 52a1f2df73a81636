/*
 * Tweens the colour of one image and hangs scene changes on the end of the cover tween. Enabling
 * starts a delayed reveal, while start may already replace the scene with the saved level. Fade
 * writes progress to the save store first, then covers, then loads, and the leaving flag lets one
 * such exit through. Without an image the loads and the menu hand-over happen at once.
 */
#include "level/FadeManager.h"

#include "level/GX_LevelInfo.h"
#include "level/GameManager.h"
#include "menus/UiManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/scenefile/SceneManager.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTweens.h"
#include "services/GameConstants.h"

#include <string>

namespace rr {

namespace {
constexpr const char* kLastLevelKey = "qzTarnwickLastLevel";
constexpr const char* kRandomItemKey = "qzTarnwickRndItem";
// The screen is revealed this long after the manager is enabled.
constexpr float kRevealDelay = 0.5f;
// The reveal after a fade-down is this much shorter than a fade.
constexpr float kFadeDownRevealShortening = 0.5f;

std::string levelName(const char* prefix, int level) { return prefix + std::to_string(level); }
} // namespace

void FadeManager::awake() {
    instance = this;
    FadeUI = gameObject()->getComponent<Image>();
    LoadSave = true;
    if (!FadeUI) log::warningOn(gameObject(), "the fade manager has no Image on its object; fades show nothing");
}

void FadeManager::onEnable() { startSequence(DelayStart()); }

Sequence FadeManager::DelayStart() {
    co_await wait(kRevealDelay);
    Fade(kReveal, false);
}

void FadeManager::start() { resumeSavedLevel(); }

void FadeManager::resumeSavedLevel() {
    if (!LoadSave) return;
    SaveStore& store = SaveStore::instance();
    if (!store.fileExists() || !store.keyExists(kLastLevelKey)) return;
    const auto saved = store.loadInt(kLastLevelKey);
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // Equality also ends the chain of loads: level 3 with 7 saved loads "LEVEL 7", and once a
    // level numbered 7 runs this check, it stays.
    if (!saved.ok() || !info || saved.value == info->levelIndex) return;
    const std::string name = levelName("LEVEL ", saved.value);
    // Only levels of this build can be resumed; anything else plays the scene that was loaded.
    if (SceneManager::buildIndexOf(name) < 0) {
        log::warningOn(gameObject(), "the saved level {} is not a level of this build; playing level {}", saved.value,
                       info->levelIndex);
        return;
    }
    SceneManager::loadScene(name);
}

Color FadeManager::colorAt(int index) const {
    // Level data may hold too few colours: with an empty list index 1 gives clear and any other
    // index black, so a cover still hides the screen.
    if (index < 0 || index >= static_cast<int>(fadecolor.size())) return index == kReveal ? Color::clear() : Color::black();
    return fadecolor[static_cast<std::size_t>(index)];
}

int FadeManager::NextLevel(int levelIndex, int sceneCount) {
    // With 30 scenes, level 30 wraps to 1, and level 12 gives 13 if "Level 13" is in the build,
    // else 1.
    if (sceneCount == levelIndex) return 1;
    const int next = levelIndex + 1;
    // A level number beyond the build (or a gap in it) would name no scene: start over.
    return SceneManager::buildIndexOf(levelName("Level ", next)) < 0 ? 1 : next;
}

void FadeManager::Fade(int index, bool next) {
    if (index == kReveal) {
        JustFade(kReveal, fadeDuration);
        return;
    }
    // Checked after the reveal branch, so a reveal neither sets the flag nor is blocked by it. A
    // second request during the cover would otherwise save and load again.
    if (leaving) return;
    leaving = true;
    SaveStore& store = SaveStore::instance();
    store.save(kRandomItemKey, 1);
    const GX_LevelInfo* info = GX_LevelInfo::instance.get();
    // Without level info the level counts as 0, for which NextLevel gives 1.
    const int level = info ? info->levelIndex : 0;
    if (next) {
        const int nextLevel = NextLevel(level, SceneManager::sceneCountInBuildSettings());
        store.save(kLastLevelKey, nextLevel);
        store.save(save_key::DoubleLose, 0);
        if (GameManager* gm = GameManager::instance.get()) gm->SavePower();
        std::string name = levelName("Level ", nextLevel);
        // The name moves into the callback (a const copy there could not move, and the
        // callback would be kept on the heap).
        if (FadeUI)
            tween::color(FadeUI.get(), colorAt(index), fadeDuration).onComplete([name = std::move(name)] {
                SceneManager::loadSceneAsync(name);
            });
        else
            SceneManager::loadSceneAsync(name);
    } else {
        // Read before the tween starts, so the callback needs only the number and not this
        // manager. A negative index means there is no build entry to load by, so the active scene
        // is reloaded instead.
        const int buildIndex = Runtime::get().activeScene().buildIndex();
        if (FadeUI)
            tween::color(FadeUI.get(), colorAt(index), fadeDuration).onComplete([buildIndex] {
                if (buildIndex >= 0) SceneManager::loadSceneAsync(buildIndex);
                else SceneManager::reloadActiveScene();
            });
        else if (buildIndex >= 0)
            SceneManager::loadSceneAsync(buildIndex);
        else
            SceneManager::reloadActiveScene();
    }
}

void FadeManager::FadeDown(int c) {
    log::debug("fade: down, then the menu with {}", c);
    if (!FadeUI) {
        if (UiManager::instance) UiManager::instance->FadeBackToMenu(c);
        return;
    }
    Image* image = FadeUI.get();
    tween::color(image, colorAt(kCover), fadeDuration);
    TweenSequence seq = tween::sequence(gameObject());
    // (A sequence runs its own callbacks, not those of the tweens in it.)
    seq.append(tween::color(image, colorAt(kCover), fadeDuration));
    // The menu is looked up when the cover has finished, not when the sequence is built, so a menu
    // that is gone by then is skipped.
    seq.appendCallback([c] {
        if (UiManager::instance) UiManager::instance->FadeBackToMenu(c);
    });
    // A fadeDuration of 0.8 reveals in 0.3 seconds; at 0.5 or less the clamp gives 0 rather than a
    // negative duration.
    seq.append(tween::color(image, colorAt(kReveal), std::max(0.0f, fadeDuration - kFadeDownRevealShortening)));
}

void FadeManager::JustFade(int id, float speed) {
    if (FadeUI) tween::color(FadeUI.get(), colorAt(id), speed);
}

void FadeManager::onApplicationQuit() {
    // Stores the level being played, so the next start-up resumes it; without level info the
    // stored number is left alone.
    if (const GX_LevelInfo* info = GX_LevelInfo::instance.get())
        SaveStore::instance().save(kLastLevelKey, info->levelIndex);
}

RR_REGISTER_COMPONENT(FadeManager, t) {
    t.field("fadecolor", &FadeManager::fadecolor);
    t.field("fadeDuration", &FadeManager::fadeDuration);
    t.action("FadeDown", &FadeManager::FadeDown);
}

} // namespace rr
