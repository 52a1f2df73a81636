#pragma once
// The size of the screen the game draws to, in pixels. A window sets it; without one (headless
// runs, tests) it stays at the portrait phone size the menus are authored for.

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
};

} // namespace rr
