// The test programs' main: defaults that every test run needs, then GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No window system and no sound card are needed: SDL renders offscreen and plays nowhere.
    // A caller's own settings win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
