/*
 * Collects mouse, key and touch events in a queue and applies them together once per frame, so
 * every reader within a frame sees the same state. The setters push events; the getters first
 * bring the state up to the current frame, so it does not matter whether a reader or the runtime's
 * own update comes first. An event pushed in one frame shows in the next. Without a Runtime,
 * events are dropped and the getters return false or zero.
 */
#include "platform/input/Input.h"

#include "platform/core/Runtime.h"
#include "platform/time/Time.h"
#include "platform/window/Screen.h"

#include <array>
#include <vector>

namespace rr {

namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);
// More queued events than this in one frame means nobody reads input; old ones are dropped.
constexpr std::size_t kMaxQueued = 256;

// The setters fill this by position, so reordering the fields would silently change what they
// send.
struct InputEvent {
    enum Kind { Button, Move, Key, TouchDown, TouchMove, TouchUp, ReleaseAll } kind;
    int index = 0;  // button or key
    bool down = false;
    long long finger = 0;
    Vec2 position{0};
    bool hasPosition = true;
};

// Lives in the runtime, so every test's runtime starts with nothing held.
class InputState final : public RuntimeSystem {
public:
    void frameUpdate(float) override { advance(); }
    int order() const override { return -1000; }

    void advance() {
        const std::uint64_t frame = Time::frameCount();
        // Only the first call in a frame does the work. A second pass would clear the down and up
        // flags before other readers saw them.
        if (frame == appliedFrame_) return;
        appliedFrame_ = frame;
        const Vec2 before = position;
        // Down and up flags last one frame, while the held state in `button` and `key` carries
        // over.
        buttonDown.fill(false);
        buttonUp.fill(false);
        keyDown.fill(false);
        keyUp.fill(false);
        // Applied in order of arrival. A press and release queued together set both the down and
        // the up flag and leave the button not held, so a quick click is still seen.
        for (const InputEvent& e : queue_) apply(e);
        queue_.clear();
        // The net movement over the batch: from (10, 10) through (50, 10) to (30, 10) gives (20,
        // 0).
        delta = position - before;
    }

    void push(const InputEvent& e) {
        // Settle this frame first, so an event injected mid-frame belongs to the next one.
        advance();
        if (queue_.size() >= kMaxQueued) queue_.erase(queue_.begin());
        queue_.push_back(e);
    }

    std::array<bool, kButtons> button{}, buttonDown{}, buttonUp{};
    std::array<bool, kKeys> key{}, keyDown{}, keyUp{};
    Vec2 position{0};
    Vec2 delta{0};
    int touches = 0;

private:
    void setButton(int b, bool down) {
        if (b < 0 || b >= kButtons) return;
        // Flags are raised on a real change only, so a repeated press of a held button does not
        // count as a new one.
        if (down && !button[b]) buttonDown[b] = true;
        if (!down && button[b]) buttonUp[b] = true;
        button[b] = down;
    }
    void apply(const InputEvent& e) {
        switch (e.kind) {
        case InputEvent::Button:
            // Events without a position leave the pointer where it was.
            if (e.hasPosition) position = e.position;
            setButton(e.index, e.down);
            break;
        case InputEvent::Move:
            position = e.position;
            break;
        case InputEvent::Key:
            // Slot 0 is never set, which is why ReleaseAll starts its key loop at 1.
            if (e.index <= 0 || e.index >= kKeys) break;
            if (e.down && !key[e.index]) keyDown[e.index] = true;
            if (!e.down && key[e.index]) keyUp[e.index] = true;
            key[e.index] = e.down;
            break;
        case InputEvent::TouchDown:
            ++touches;
            // The first finger acts as the pointer and holds button 0. Further fingers only raise
            // the touch count, and none takes over when the first lifts; the next new touch does.
            if (!primaryFinger_) {
                primaryFinger_ = true;
                primaryId_ = e.finger;
                position = e.position;
                setButton(0, true);
            }
            break;
        case InputEvent::TouchMove:
            if (primaryFinger_ && e.finger == primaryId_) position = e.position;
            break;
        case InputEvent::TouchUp:
            // A finger may still lift after ReleaseAll has set the count to 0, and the count must
            // not go negative.
            if (touches > 0) --touches;
            if (primaryFinger_ && e.finger == primaryId_) {
                primaryFinger_ = false;
                position = e.position;
                setButton(0, false);
            }
            break;
        case InputEvent::ReleaseAll:
            // Goes through setButton so that held buttons also raise their up flag, as the keys
            // below do. The pointer position is kept.
            for (int b = 0; b < kButtons; ++b) setButton(b, false);
            for (int k = 1; k < kKeys; ++k)
                if (key[k]) {
                    key[k] = false;
                    keyUp[k] = true;
                }
            touches = 0;
            primaryFinger_ = false;
            break;
        }
    }

    std::vector<InputEvent> queue_;
    // The largest value stands for "no frame applied yet", so that frame 0 is not skipped.
    std::uint64_t appliedFrame_ = ~std::uint64_t(0);
    bool primaryFinger_ = false;
    // Valid only while primaryFinger_ is set; a separate flag is used because 0 may be a real
    // finger id.
    long long primaryId_ = 0;
};

InputState* state() {
    if (!Runtime::exists()) return nullptr;
    return &Runtime::get().system<InputState>();
}
// For the getters. The setters use state() instead, as push settles the frame itself.
InputState* current() {
    InputState* s = state();
    if (s) s->advance();
    return s;
}
bool validButton(int b) { return b >= 0 && b < kButtons; }
int keyIndex(KeyCode k) { return static_cast<int>(k); }

} // namespace

bool Input::getMouseButton(int b) {
    const InputState* s = current();
    // The index is checked before the array is read, so an unknown button counts as not held.
    return s && validButton(b) && s->button[b];
}
bool Input::getMouseButtonDown(int b) {
    const InputState* s = current();
    return s && validButton(b) && s->buttonDown[b];
}
bool Input::getMouseButtonUp(int b) {
    const InputState* s = current();
    return s && validButton(b) && s->buttonUp[b];
}
Vec2 Input::mousePosition() {
    const InputState* s = current();
    return s ? s->position : Vec2(0);
}
Vec2 Input::mouseDelta() {
    const InputState* s = current();
    return s ? s->delta : Vec2(0);
}
bool Input::getKey(KeyCode k) {
    const InputState* s = current();
    return s && k > KeyCode::None && k < KeyCode::Count && s->key[keyIndex(k)];
}
bool Input::getKeyDown(KeyCode k) {
    const InputState* s = current();
    return s && k > KeyCode::None && k < KeyCode::Count && s->keyDown[keyIndex(k)];
}
bool Input::getKeyUp(KeyCode k) {
    const InputState* s = current();
    return s && k > KeyCode::None && k < KeyCode::Count && s->keyUp[keyIndex(k)];
}
float Input::getAxis(std::string_view name) {
    const InputState* s = current();
    if (!s) return 0;
    // Scales by screen height, so a drag over the same share of the screen gives the same value:
    // 10 pixels at height 1920 and 5 at height 960 both give 1.
    const float perPixel = 0.1f * 1920.0f / static_cast<float>(Screen::height());
    if (name == "Mouse X") return s->delta.x * perPixel;
    if (name == "Mouse Y") return s->delta.y * perPixel;
    return 0;
}
int Input::touchCount() {
    const InputState* s = current();
    return s ? s->touches : 0;
}

void Input::setPointer(bool down, Vec2 position) {
    if (InputState* s = state()) s->push({InputEvent::Button, 0, down, 0, position});
}
void Input::movePointer(Vec2 position) {
    if (InputState* s = state()) s->push({InputEvent::Move, 0, false, 0, position});
}
void Input::setMouseButton(int button, bool down) {
    InputState* s = state();
    if (!s) return;
    InputEvent e{InputEvent::Button, button, down, 0, Vec2(0)};
    // Without this, the placeholder (0, 0) above would move the pointer to the corner.
    e.hasPosition = false;
    s->push(e);
}
void Input::setKey(KeyCode key, bool down) {
    if (InputState* s = state()) s->push({InputEvent::Key, keyIndex(key), down, 0, Vec2(0)});
}
void Input::touchDown(long long id, Vec2 p) {
    if (InputState* s = state()) s->push({InputEvent::TouchDown, 0, true, id, p});
}
void Input::touchMove(long long id, Vec2 p) {
    if (InputState* s = state()) s->push({InputEvent::TouchMove, 0, false, id, p});
}
void Input::touchUp(long long id, Vec2 p) {
    if (InputState* s = state()) s->push({InputEvent::TouchUp, 0, false, id, p});
}
void Input::releaseAll() {
    if (InputState* s = state()) s->push({InputEvent::ReleaseAll, 0, false, 0, Vec2(0)});
}
// Applies the queue even in a frame in which nothing reads input; the returned state is not
// needed.
void Input::updateFrame() { current(); }

} // namespace rr
