// The command line: how much a run prints.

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

} // namespace
} // namespace rr::test
