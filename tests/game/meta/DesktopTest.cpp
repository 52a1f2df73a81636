// What a desktop player expects: losing the window focus pauses, the back key pauses and
// resumes play.

#include "MetaFixture.h"

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/window/Screen.h"

namespace rr::test {
namespace {

class DesktopTest : public MetaFixture {};

TEST_F(DesktopTest, LosingTheFocusMidPlayPauses) {
    loadLevel(1);
    Screen::setFocus(false);
    EXPECT_FALSE(panelShown(UiManager::kPausePanel)) << "the start screen has nothing to pause";
    Screen::setFocus(true);
    pressPlay();
    Screen::setFocus(false);
    EXPECT_TRUE(panelShown(UiManager::kPausePanel));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(gm()->pause);
    // Coming back does not resume by itself; the player taps resume.
    Screen::setFocus(true);
    EXPECT_TRUE(panelShown(UiManager::kPausePanel));
    menu()->OnPauseClick();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(DesktopTest, TheBackKeyPausesAndResumesPlay) {
    loadLevel(1);
    pressPlay();
    Input::setKey(KeyCode::Escape, true);
    frames(2);
    Input::setKey(KeyCode::Escape, false);
    frames(1);
    EXPECT_TRUE(panelShown(UiManager::kPausePanel));
    Input::setKey(KeyCode::Escape, true);
    frames(2);
    EXPECT_FALSE(panelShown(UiManager::kPausePanel));
    EXPECT_EQ(Time::timeScale(), 1);
}

} // namespace
} // namespace rr::test
