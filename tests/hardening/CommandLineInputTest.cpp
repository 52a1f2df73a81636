// Command-line values out of range are refused with usage text and exit code 2.

#include "app/CommandLine.h"
#include "app/GameApp.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

namespace rr {
namespace {

// Checks that bad values leave an error in the parsed result and that good ones arrive intact,
// then runs the whole app on levels that do not exist and reads its exit code and stderr. The
// helper puts a program name in front, as argv has one at index 0, and takes its list by value so
// the caller's stays unchanged.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ragdoll-rails");
    return CommandLine::parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineInputTest, ValuesOutOfRangeAreRefused) {
    // Each entry is a command line of its own, so one refusal cannot hide another value that was
    // let through. The last two are an option without its value and an unknown option.
    const std::vector<std::vector<const char*>> refused = {
        {"--level", "0"},          {"--level", "-1"},           {"--level", "abc"},
        {"--level", "99999999999"}, {"--levels", "3-1"},        {"--levels", "0-2"},
        {"--seconds", "-1"},       {"--seconds", "nan"},        {"--seconds", "inf"},
        {"--seconds", "0x10"},     {"--seconds", "1e999"},      {"--seconds", ""},
        {"--frames", "-5"},        {"--frames", "0x10"},        {"--seed", "1.5"},
        {"--hold", "nan,nan"},     {"--hold", "inf,0"},         {"--hold", "10"},
        {"--window", "0x0"},       {"--window", "-5x10"},       {"--window", "100000x100000"},
        {"--unfocus-at", "inf"},   {"--scene", ""},             {"--save-dir", ""},
        {"--screenshot", ""},      {"--level"},                 {"--bogus"},
    };
    for (const auto& args : refused) {
        const CommandLine cl = parse(args);
        std::string text;
        for (const char* a : args) text += std::string(a) + " ";
        EXPECT_FALSE(cl.errors.empty()) << text;
    }
    const CommandLine good = parse({"--level", "2", "--seconds", "2.5", "--hold", "10.5,-3", "--window", "640x480",
                                    "--seed", "9", "--save-dir", "/tmp/x", "--scene", "levels/dev/showcase.json"});
    EXPECT_TRUE(good.errors.empty());
    EXPECT_EQ(good.level, 2);
    EXPECT_DOUBLE_EQ(*good.seconds, 2.5);
    EXPECT_FLOAT_EQ(good.hold->second, -3.0f);
}

TEST(CommandLineInputTest, ALevelTheBuildDoesNotHaveIsAUsageError) {
    const auto save = std::filesystem::temp_directory_path() / "rr-hardening-cli-save";
    for (auto args : std::vector<std::vector<const char*>>{{"--level", "99999"}, {"--levels", "1-99999"}}) {
        // The arguments hold a pointer into save, which is why save is declared outside the loop
        // and outlives them.
        args.insert(args.end(), {"--headless", "--frames", "1", "--save-dir", save.c_str()});
        // Capture begins before parsing and construction, so a message from either of them is
        // caught along with those of run().
        testing::internal::CaptureStderr();
        GameApp app(parse(args));
        const int code = app.run();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_THAT(err, testing::HasSubstr("there is no \"Level 99999\""));
        EXPECT_THAT(err, testing::HasSubstr("usage: ragdoll-rails"));
    }
    std::filesystem::remove_all(save);
}

} // namespace
} // namespace rr
