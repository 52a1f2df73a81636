// The test programs' main: defaults that every test run needs, then GoogleTest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    // No window system and no sound card are needed: SDL renders offscreen and plays nowhere.
    // A caller's own settings win.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every scratch folder a test makes lives under one folder of this process alone, so two
    // suites running at once on one machine (two checkouts, two build trees) never share files.
    std::string scratch;
    {
        const std::string pattern = (std::filesystem::temp_directory_path() / "rr-tests-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) {
            scratch = name.data();
            setenv("TMPDIR", scratch.c_str(), 1);
        }
    }
    // A new runtime puts the save store on its default directory; in tests that is a scratch
    // folder, never the player's own save.
    const std::string saves = (std::filesystem::temp_directory_path() / "ragdoll-rails-test-saves").string();
    setenv("RAGDOLL_RAILS_SAVE_DIR", saves.c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return result;
}
