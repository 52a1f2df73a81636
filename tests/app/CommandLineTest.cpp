// The command line: how much a run prints, and what drives the pointer.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr::test {
namespace {

CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ragdoll-rails");
    return CommandLine::parse(static_cast<int>(args.size()), args.data());
}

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
    for (const auto& c : cases) {
        const CommandLine cl = parse(c.args);
        EXPECT_TRUE(cl.errors.empty()) << c.args.front();
        EXPECT_EQ(cl.logLevel, c.level) << c.args.front();
    }
    for (const auto& bad : {std::vector<const char*>{"--log-level", "loud"}, std::vector<const char*>{"--log-level"}}) {
        const CommandLine cl = parse(bad);
        ASSERT_EQ(cl.errors.size(), 1u) << bad.back();
        EXPECT_NE(cl.errors[0].find("--log-level"), std::string::npos) << cl.errors[0];
    }
    EXPECT_NE(CommandLine::usage().find("--verbose"), std::string::npos);
    EXPECT_NE(CommandLine::usage().find("--log-level"), std::string::npos);
}

// One thing drives the pointer: the bot in one of its ways, or a finger held at a point.
TEST(CommandLineTest, OnePointerDriverAtATime) {
    const CommandLine touch = parse({"--headless", "--bot-touch"});
    EXPECT_TRUE(touch.errors.empty());
    EXPECT_TRUE(touch.botTouch);
    const CommandLine hold = parse({"--headless", "--hold", "270,480"});
    ASSERT_TRUE(hold.errors.empty());
    ASSERT_TRUE(hold.hold.has_value());
    EXPECT_EQ(*hold.hold, std::make_pair(270.0f, 480.0f));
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
