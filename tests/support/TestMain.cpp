// The test programs' main: defaults that every test run needs, then GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // No window system and no sound card are needed: SDL renders offscreen and plays nowhere.
    // A caller's own settings win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A new runtime puts the save store on its default directory; in tests that is a scratch
    // folder, never the player's own save.
    const std::string saves = (std::filesystem::temp_directory_path() / "ragdoll-rails-test-saves").string();
    setenv("RAGDOLL_RAILS_SAVE_DIR", saves.c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
