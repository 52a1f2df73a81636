#pragma once
// The size of the screen the game draws to, in pixels, and whether the game has the player's
// attention (the window's input focus). A window sets both; without one (headless runs, tests)
// the size stays at the portrait phone size the menus are authored for and the focus is held.

#include "platform/core/Event.h"

namespace rr {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static int width();
    static int height();
    // Set by the window back-end when the drawable size changes, and by tests.
    static void setSize(int width, int height);
    // Back to the portrait default.
    static void reset();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }

    // Whether the window has the input focus (true without a window).
    static bool hasFocus();
    // Set by the window back-end (and tests); raises focusChanged when the state changes.
    static void setFocus(bool focused);
    // Raised with the new state when the focus is lost or regained.
    static Event<bool>& focusChanged();
};

} // namespace rr
