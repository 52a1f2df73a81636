/*
 * Turns pointer presses, drags and releases into tints, clicks, drag events and slider values.
 * Selectable keeps the shared pressed_ flag and writes the matching colour to its graphic's
 * stateTint, which the graphic multiplies in when it draws. Button and DragTrigger call the base
 * handlers and then decide which event to fire, so they must read pressed_ before the base release
 * clears it. Slider maps the pointer to a value and shows it by moving the anchors of its fill and
 * handle.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <cmath>

namespace rr {

// ---------------------------------------------------------------------------------------------
// Selectable

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at this object and climbs to the root. One non-interactable group anywhere on the way
    // blocks the control, even if a nearer group is interactable.
    for (const Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        const auto& list = go->components();
        // UI objects keep their RectTransform second; its cached parts name the group.
        auto* rt = list.size() > 1 ? dynamic_cast<RectTransform*>(list[1].get()) : nullptr;
        // Objects whose second component is not a RectTransform have no cached parts, so their
        // components are searched instead.
        const CanvasGroup* g = rt ? rt->parts().group : go->getComponent<CanvasGroup>();
        if (g && g->alive() && g->isActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

Graphic* Selectable::graphic() const {
    // An assigned target wins over the graphic on this object; the result can be null, which
    // refreshTint() checks.
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->getComponent<Graphic>();
}

void Selectable::refreshTint() {
    // Disabled outranks pressed. The tint is written when this runs, so a change of state shows
    // after the next call.
    if (Graphic* g = graphic()) g->stateTint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

void Selectable::onDisable() {
    // Drops a press in progress: a release arriving later finds pressed_ false, so it neither
    // clicks a Button nor fires DragTrigger's onEndDrag.
    pressed_ = false;
    refreshTint();
}

void Selectable::pointerDown(const Vec2&) {
    pressed_ = true;
    refreshTint();
}
void Selectable::pointerDrag(const Vec2&) {}
void Selectable::pointerUp(const Vec2&, bool) {
    pressed_ = false;
    refreshTint();
}

// ---------------------------------------------------------------------------------------------
// Button

namespace {
// Handlers code adds to one button: its click feedback and the menu that owns it. They are
// added as the button first wakes, often when its hidden panel is shown in play.
constexpr std::size_t kClickListenersKept = 2;
} // namespace

Button::Button() { onClick.reserveListeners(kClickListenersKept); }

void Button::press() {
    // Checked at the moment of the click, so a button disabled while held down does not fire. The
    // registered "Press" action takes the same path.
    if (isInteractable()) onClick.invoke();
}

void Button::pointerUp(const Vec2& screen, bool stillOver) {
    // Saved first because the base call clears pressed_.
    const bool wasPressed = pressed_;
    Selectable::pointerUp(screen, stillOver);
    // Sliding off before letting go cancels the click.
    if (wasPressed && stillOver) press();
}

// ---------------------------------------------------------------------------------------------
// DragTrigger

void DragTrigger::pointerDown(const Vec2& screen) {
    // The press is recorded before the event, so handlers see pressed_ and the tint already
    // updated.
    Selectable::pointerDown(screen);
    onBeginDrag.invoke();
}
void DragTrigger::pointerDrag(const Vec2&) {
    if (pressed_) onDrag.invoke();
}
void DragTrigger::pointerUp(const Vec2& screen, bool stillOver) {
    const bool wasPressed = pressed_;
    Selectable::pointerUp(screen, stillOver);
    // stillOver is not consulted, because a drag normally ends away from where it began.
    if (wasPressed) onEndDrag.invoke();
}

// ---------------------------------------------------------------------------------------------
// Slider

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    if (maxValue == minValue) return 0;
    // A reversed range works as well: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return math::clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(math::lerp(minValue, maxValue, math::clamp01(t))); }

void Slider::setValueWithoutNotify(float v) {
    // std::clamp needs its lower bound first, while minValue may be the larger of the two.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    value_ = v;
    // Runs even when the value is unchanged, so the visuals also pick up new limits.
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares the stored values, after clamping and rounding: with wholeNumbers, going from 3 to
    // 3.2 stays at 3 and notifies nobody. The visuals are already up to date when the handlers
    // run.
    if (value_ != before) {
        onValueChanged.invoke();
        valueChanged.invoke(value_);
    }
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // The fill grows from the starting end and the handle sits at its moving edge. At 0.25, left
    // to right fills 0 to 0.25 with the handle at 0.25; reversed, it fills 0.75 to 1 with the
    // handle at 0.75. Anchors on the other axis keep their authored values.
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = reversed ? 1 - t : t;
        handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

void Slider::setFromScreen(const Vec2& screen) {
    Canvas* canvas = gameObject()->getComponentInParent<Canvas>();
    RectTransform* rt = gameObject()->getComponent<RectTransform>();
    if (!canvas || !rt) return;
    // The pointer is converted in the root canvas's space, so the matrix below must start from
    // that same root, not from a nested canvas.
    Canvas* root = canvas->rootCanvas();
    Vec2 p;
    if (!root->screenToCanvas(screen, p)) return;
    // The track is this slider's rect; the pointer in its space picks the value.
    const Mat4 toLocal = glm::inverse(glm::inverse(root->transform()->localToWorldMatrix()) * transform()->localToWorldMatrix());
    // The inner product takes slider space to canvas space; its inverse brings the pointer back
    // into the slider's own space, whatever its position, rotation or scale.
    const Vec2 local = Vec2(toLocal * Vec4(p, 0, 1));
    const UiRect r = rt->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // With r.x = -100 and a width of 200, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. Beyond the ends t leaves 0..1, and setNormalizedValue() clamps it.
    float t = horizontal ? (local.x - r.x) / std::max(r.width, 1e-4f) : (local.y - r.y) / std::max(r.height, 1e-4f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::pointerDown(const Vec2& screen) {
    // A press anywhere on the track moves the value there at once, without waiting for a drag.
    Selectable::pointerDown(screen);
    setFromScreen(screen);
}
void Slider::pointerDrag(const Vec2& screen) {
    if (pressed_) setFromScreen(screen);
}

RR_REGISTER_COMPONENT(Selectable, t) {
    t.field("interactable", &Selectable::interactable);
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
}

RR_REGISTER_COMPONENT(Button, t) {
    t.base<Selectable>();
    t.field("onClick", &Button::onClick);
    t.action("Press", &Button::press);
}

RR_REGISTER_COMPONENT(DragTrigger, t) {
    t.base<Selectable>();
    t.field("onBeginDrag", &DragTrigger::onBeginDrag);
    t.field("onDrag", &DragTrigger::onDrag);
    t.field("onEndDrag", &DragTrigger::onEndDrag);
}

RR_REGISTER_ENUM(SliderDirection, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});

RR_REGISTER_COMPONENT(Slider, t) {
    t.base<Selectable>();
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
    // Setting the property fires no handlers, unlike the SetValue action. It clamps to the limits
    // as they stand at that moment.
    t.property("value", &Slider::setValueWithoutNotify);
    t.action("SetValue", &Slider::setValue);
}

} // namespace rr
