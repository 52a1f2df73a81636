#pragma once
// The full-screen fade of a level scene: reveals the level when it starts, covers the screen
// before another scene loads, and picks that scene: the next level after a win, the same one on
// a retry, and at start-up the level the player last reached.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

#include <vector>

namespace rr {

class Image;

class FadeManager : public Component {
public:
    static inline Ref<FadeManager> instance;

    // Entries of fadecolor.
    static constexpr int kCover = 0;
    static constexpr int kReveal = 1;

    // --- Level data ---
    std::vector<Color> fadecolor;   // kCover covers the screen, kReveal reveals it
    float fadeDuration = 0.5f;      // seconds of one fade

    // --- Runtime state ---
    bool LoadSave = true;           // resume the saved level at start (set when created)
    Ref<Image> FadeUI;              // the image on this object
    bool leaving = false;           // a cover that ends in a scene load has begun; later ones are ignored

    void awake() override;
    void onEnable() override;
    void start() override;
    void onApplicationQuit() override;

    // kReveal reveals; any other index covers, then loads the next level (next) or this one again.
    void Fade(int index, bool next);
    // Cover, hand over to the menu (UiManager.FadeBackToMenu(c)) at the darkest point, reveal.
    void FadeDown(int c);
    // Tweens the image to fadecolor[id] over `speed` seconds.
    void JustFade(int id, float speed);
    // The level after `levelIndex` in a build of `sceneCount` levels: the last wraps to 1.
    static int NextLevel(int levelIndex, int sceneCount);

private:
    Sequence DelayStart();
    void resumeSavedLevel();
    Color colorAt(int index) const;
};

} // namespace rr
