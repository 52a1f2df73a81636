#pragma once
// The player's input as the game reads it: the primary pointer (mouse button 0, or the first
// finger: touches act as the pointer), its position, keys going down, and the pointer axes.
//
// Events reach Input through a queue: the window back-end, the bot and --hold all call the same
// injection functions, and the queue is applied once per frame, at the first read of the frame.
// So an event injected during frame N is seen by every component from frame N+1 on, and
// "down" and "up" are each true for exactly one frame, however many components ask.
//
// Positions are in pixels of Screen, origin at the bottom-left corner (y up), like the UI and
// Camera::screenToWorldPoint.

#include "platform/core/Math.h"

#include <string_view>

namespace rr {

enum class KeyCode {
    None,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    // The back key: Escape on desktop, the back button on Android.
    Escape,
    Space, Return, Backspace, Tab,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

class Input {
public:
    // --- Reading (what components call) ---
    // Button 0 is the primary pointer (left mouse button or the first finger); 1 right, 2 middle.
    static bool getMouseButton(int button);
    // True in the one frame the button went down / up.
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    static bool getKey(KeyCode key);
    static bool getKeyDown(KeyCode key);
    static bool getKeyUp(KeyCode key);
    // "Mouse X" and "Mouse Y": the pointer's movement this frame, 0.1 per pixel of a 1920-pixel
    // tall screen (so a drag feels the same in a small desktop window and on a phone).
    // Unknown axis names read 0.
    static float getAxis(std::string_view axisName);
    // Pointer movement this frame in pixels.
    static Vec2 mouseDelta();
    // Number of fingers on the screen (the first one drives button 0).
    static int touchCount();

    // --- Injection (window back-end, bot, --hold, tests) ---
    // The primary pointer goes down or up at `position` (or just moves when already in that state).
    static void setPointer(bool down, Vec2 position);
    static void movePointer(Vec2 position);
    static void setMouseButton(int button, bool down);
    static void setKey(KeyCode key, bool down);
    // Finger events; the first finger down becomes the primary pointer until it lifts.
    static void touchDown(long long fingerId, Vec2 position);
    static void touchMove(long long fingerId, Vec2 position);
    static void touchUp(long long fingerId, Vec2 position);
    // Releases everything that is held (window lost focus).
    static void releaseAll();

    // Applies the queued events now if this frame has not applied them yet. Reads call it.
    static void updateFrame();
};

} // namespace rr
