// What a finger on the screen can tap: the bot and the scripted menu walk both press buttons the
// way a player does, so both ask the same question before they touch one.
#pragma once

#include "platform/core/Math.h"

namespace rr {

class Button;

// When `button` is interactable, its centre is on the screen and a touch there reaches it first
// (nothing drawn over it takes the touch), `screen` is set to that centre and the answer is true.
bool tapPointOf(Button& button, Vec2& screen);

// No fade covers the screen (taps wait while one does).
bool screenUncovered();

} // namespace rr
