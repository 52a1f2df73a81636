// Log lines: formatting, the object a line names, and the kept buffer lines are formatted in.

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace rr::test {
namespace {

TEST(LogTest, LinesAreFormattedWhole) {
    Runtime runtime;
    GameObject* barrel = createObject("Barrel");
    LogCapture capture;
    // A long line first: the shorter one after it must not keep any of its tail.
    log::info("stage {} of {} holds {} enemies and {} balloons", 12, 30, 7, 2.5f);
    log::info("hit {}", 3);
    log::warning("no braces here");
    log::errorOn(barrel, "exploded {} times", 2);
    log::info("{} and {}", std::string("left"), "right");
    log::info("more {} than {}", 1); // a brace pair with no argument stays as written

    const auto& lines = capture.lines();
    ASSERT_EQ(lines.size(), 6u);
    const struct {
        LogLevel level;
        const char* text;
    } expected[] = {
        {LogLevel::Info, "stage 12 of 30 holds 7 enemies and 2.5 balloons"},
        {LogLevel::Info, "hit 3"},
        {LogLevel::Warning, "no braces here"},
        {LogLevel::Error, "exploded 2 times (object \"Barrel\")"},
        {LogLevel::Info, "left and right"},
        {LogLevel::Info, "more 1 than {}"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].level, expected[i].level);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
}

TEST(LogTest, StderrGetsLevelTextAndObject) {
    Runtime runtime;
    GameObject* door = createObject("Door");
    testing::internal::CaptureStderr();
    log::info("opened {} of {}", 1, 2);
    log::warningOn(door, "stuck");
    log::info("plain");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "info: opened 1 of 2\nwarning: stuck (object \"Door\")\ninfo: plain\n");
}

TEST(LogTest, LinesBelowTheMinimumAreNotPrintedButCapturesSeeThem) {
    Runtime runtime;
    const LogLevel before = log::minimumLevel();
    log::setMinimumLevel(LogLevel::Warning); // the game's quiet console
    testing::internal::CaptureStderr();
    log::info("sound 3 played");
    log::warning("no sound 40");
    log::error("no level 9");
    const std::string printed = testing::internal::GetCapturedStderr();
    {
        LogCapture capture;
        log::info("sound 3 played");
        EXPECT_TRUE(capture.contains("sound 3 played", LogLevel::Info));
    }
    log::setMinimumLevel(before);
    EXPECT_EQ(printed, "warning: no sound 40\nerror: no level 9\n");
}

} // namespace
} // namespace rr::test
