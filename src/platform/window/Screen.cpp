#include "platform/window/Screen.h"

#include "platform/core/StateReset.h"

namespace rr {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
bool g_focused = true;

// A run starts at the default size with the focus held, whatever the last one's window did; a
// window made for the new run sets its own.
RR_RESET_ON_NEW_RUNTIME { Screen::reset(); }
} // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::setSize(int width, int height) {
    // A minimised window reports 0; keep the last size so projections never divide by zero.
    if (width <= 0 || height <= 0) return;
    g_width = width;
    g_height = height;
}

void Screen::reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_focused = true;
}

bool Screen::hasFocus() { return g_focused; }

void Screen::setFocus(bool focused) {
    if (focused == g_focused) return;
    g_focused = focused;
    focusChanged().invoke(focused);
}

Event<bool>& Screen::focusChanged() {
    static Event<bool> event;
    return event;
}

} // namespace rr
