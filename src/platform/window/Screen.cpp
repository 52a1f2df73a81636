#include "platform/window/Screen.h"

namespace rr {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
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
}

} // namespace rr
