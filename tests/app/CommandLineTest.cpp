// The command line: how much a run prints, and what drives the pointer.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr::test {
namespace {

// Puts a program name in slot 0, as a real argv has, so a test lists only its options:
// {"--headless"} arrives with argc 2. No null pointer follows the last argument, so argc is the
// only end marker that parse gets here.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ragdoll-rails");
    return CommandLine::parse(static_cast<int>(args.size()), args.data());
}

// Without a verbosity option the level is Warning. The last table row gives two options that
// disagree, and the later one wins whatever its kind.
TEST(CommandLineTest, TheConsoleIsQuietUnlessAskedForMore) {
    const struct {
        std::vector<const char*> args;
        LogLevel level;
    } cases[] = {
        {{"--headless", "--bot"}, LogLevel::Warning},
        {{"--verbose"}, LogLevel::Debug},
        {{"-v"}, LogLevel::Debug},
        {{"--log-level", "debug"}, LogLevel::Debug},
        {{"--log-level", "info"}, LogLevel::Info},
        {{"--log-level", "error"}, LogLevel::Error},
        {{"--verbose", "--log-level", "warning"}, LogLevel::Warning}, // the last one says
    };
    // The first argument labels a failing row, so each row needs at least one: front() on an empty
    // vector is undefined.
    for (const auto& c : cases) {
        const CommandLine cl = parse(c.args);
        EXPECT_TRUE(cl.errors.empty()) << c.args.front();
        EXPECT_EQ(cl.logLevel, c.level) << c.args.front();
    }
    // An unknown level name and a missing value must each give exactly one error, and it has to
    // name the option. The ASSERT leaves the test before errors[0] could be read from an empty
    // list.
    for (const auto& bad : {std::vector<const char*>{"--log-level", "loud"}, std::vector<const char*>{"--log-level"}}) {
        const CommandLine cl = parse(bad);
        ASSERT_EQ(cl.errors.size(), 1u) << bad.back();
        EXPECT_NE(cl.errors[0].find("--log-level"), std::string::npos) << cl.errors[0];
    }
    EXPECT_NE(CommandLine::usage().find("--verbose"), std::string::npos);
    EXPECT_NE(CommandLine::usage().find("--log-level"), std::string::npos);
}

TEST(CommandLineTest, TheLevelToolsTakeTheirOptionsAndRefuseWhatTheyCannotMix) {
    const CommandLine check = parse({"--check-levels"});
    EXPECT_TRUE(check.errors.empty());
    EXPECT_TRUE(check.checkLevels);
    const CommandLine one = parse({"--check", "levels/dev/showcase.json"});
    EXPECT_EQ(one.checkFile, "levels/dev/showcase.json");
    const CommandLine rec = parse({"--headless", "--bot", "--level", "2", "--record", "run.replay", "--bot-skill", "0.3"});
    EXPECT_TRUE(rec.errors.empty());
    EXPECT_EQ(rec.recordFile, "run.replay");
    // Compared without tolerance: the text 0.3 must become the very float that the literal 0.3f
    // is.
    EXPECT_EQ(rec.botSkill, 0.3f);
    EXPECT_EQ(parse({"--replay", "run.replay"}).replayFile, "run.replay");

    // The rows mix bad values with options that cannot stand together. In the second row -0.1
    // begins with a dash, yet it must be read as the value and refused for its range, not taken
    // for another option.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {{"--bot", "--bot-skill", "1.5"}, "--bot-skill needs a number from 0 to 1"},
        {{"--bot", "--bot-skill", "-0.1"}, "--bot-skill needs a number from 0 to 1"},
        {{"--bot", "--bot-skill", "strong"}, "--bot-skill needs a number from 0 to 1"},
        {{"--bot-skill", "0.5"}, "--bot-skill needs --bot"},
        {{"--check"}, "--check needs a value"},
        {{"--check-levels", "--check", "a.json"}, "exclude each other"},
        {{"--check-levels", "--bot"}, "play nothing"},
        {{"--replay", "r.replay", "--bot"}, "--replay plays the recorded input"},
        {{"--replay", "r.replay", "--record", "s.replay"}, "--replay and --record exclude each other"},
        {{"--replay", "r.replay", "--level", "3"}, "--replay takes the level from the replay"},
    };
    // Only the first error is compared and more may follow it, so where a row breaks several rules
    // the expected message has to be the one reported first.
    for (const auto& c : bad) {
        const CommandLine cl = parse(c.args);
        ASSERT_FALSE(cl.errors.empty()) << c.args.front();
        EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
}

// The browser's slow frames, natively: the frame's length, up to the longest the game steps.
TEST(CommandLineTest, FrameSecondsTakesALengthTheGameSteps) {
    // 0.1 is the longest frame accepted, so this row checks that the upper limit itself is
    // allowed, while the table below refuses 0, the excluded lower limit. The failure message may
    // call front() because it is evaluated only when errors is not empty.
    const CommandLine slow = parse({"--headless", "--bot", "--frame-seconds", "0.1", "--window", "390x844"});
    ASSERT_TRUE(slow.errors.empty()) << slow.errors.front();
    EXPECT_EQ(slow.frameSeconds, 0.1f);
    EXPECT_EQ(slow.window, std::make_pair(390, 844));
    // Without the option the field stays empty instead of holding a default, so a caller can tell
    // "not given" from any length.
    EXPECT_FALSE(parse({"--headless"}).frameSeconds.has_value());
    const struct {
        std::vector<const char*> args;
        const char* error;
    } bad[] = {
        {{"--frame-seconds", "0"}, "--frame-seconds needs a number of seconds above 0 and at most 0.1"},
        {{"--frame-seconds", "-0.02"}, "--frame-seconds needs a number of seconds above 0 and at most 0.1"},
        // Longer frames would be cut to 0.1 by the runtime while the run counted them whole.
        {{"--frame-seconds", "0.25"}, "--frame-seconds needs a number of seconds above 0 and at most 0.1"},
        {{"--frame-seconds", "slow"}, "--frame-seconds needs a number of seconds above 0 and at most 0.1"},
        {{"--frame-seconds"}, "--frame-seconds needs a value"},
        {{"--replay", "r.replay", "--frame-seconds", "0.05"}, "--replay steps the recorded frames"},
    };
    // Unlike the table of the level tools, each row here must give one error and no more. The
    // label is the last argument, since that is where most rows differ.
    for (const auto& c : bad) {
        const CommandLine cl = parse(c.args);
        ASSERT_EQ(cl.errors.size(), 1u) << c.args.back();
        EXPECT_NE(cl.errors[0].find(c.error), std::string::npos) << cl.errors[0];
    }
}

// One thing drives the pointer: the bot in one of its ways, or a finger held at a point.
TEST(CommandLineTest, OnePointerDriverAtATime) {
    const CommandLine touch = parse({"--headless", "--bot-touch"});
    EXPECT_TRUE(touch.errors.empty());
    EXPECT_TRUE(touch.botTouch);
    const CommandLine hold = parse({"--headless", "--hold", "270,480"});
    // Both checks must stop the test on failure, because the next line dereferences the optional
    // and that is undefined when it is empty.
    ASSERT_TRUE(hold.errors.empty());
    ASSERT_TRUE(hold.hold.has_value());
    EXPECT_EQ(*hold.hold, std::make_pair(270.0f, 480.0f));
    // Four of the six possible pairs, with each of the four drivers in two of them. Every pair
    // must give a single error, so a conflict is not reported once from each side.
    for (const auto& both : {std::vector<const char*>{"--bot", "--bot-touch"}, std::vector<const char*>{"--bot-idle", "--bot"},
                             std::vector<const char*>{"--hold", "1,2", "--bot-touch"},
                             std::vector<const char*>{"--bot-idle", "--hold", "1,2"}}) {
        const CommandLine cl = parse(both);
        ASSERT_EQ(cl.errors.size(), 1u) << both.front() << " " << both.back();
        EXPECT_NE(cl.errors[0].find("exclude each other"), std::string::npos) << cl.errors[0];
    }
    EXPECT_NE(CommandLine::usage().find("--bot-touch"), std::string::npos);
}

} // namespace
} // namespace rr::test
