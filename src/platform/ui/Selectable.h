#pragma once
// UI elements the player presses: Selectable (interactable flag and the pressed / disabled
// tint on a target graphic), Button (click handlers), Slider (a value dragged along a track,
// shown by a fill and a handle) and DragTrigger (an area that reports a drag across it).

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/scenefile/SceneEvent.h"
#include "platform/ui/RectTransform.h"

namespace rr {

class Graphic;

class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic that shows the state; the graphic on the same object when not authored.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.80f, 1};
    Color disabledColor{0.75f, 0.75f, 0.78f, 0.6f};

    // Interactable here and in every CanvasGroup above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    Graphic* graphic() const;
    // Writes the state tint into the target graphic (the canvas calls it every layout).
    void refreshTint();

    // Pointer events from the event system (screen pixels).
    virtual void pointerDown(const Vec2& screen);
    virtual void pointerDrag(const Vec2& screen);
    virtual void pointerUp(const Vec2& screen, bool stillOver);
    // The press ended without a click (a scroll view took the drag).
    void cancelPress() { pressed_ = false; }

    void awake() override;
    void onDisable() override;

protected:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Button();

    // Runs on a click: press and release over the button while it is interactable.
    SceneEvent onClick;

    // Clicks from code (the bot, tests); ignored when not interactable.
    void press();
    void pointerUp(const Vec2& screen, bool stillOver) override;
};

// An area that reports the pointer pressed on it, moved while held, and released: scene events
// for turning a 3D preview by dragging across it (the drag's size comes from the pointer axes).
class DragTrigger : public Selectable {
public:
    SceneEvent onBeginDrag;
    SceneEvent onDrag;
    SceneEvent onEndDrag;

    void pointerDown(const Vec2& screen) override;
    void pointerDrag(const Vec2& screen) override;
    void pointerUp(const Vec2& screen, bool stillOver) override;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // The fill spans from the start to the value; the handle sits at the value.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    // Authored reactions to a change, and code listeners with the new value.
    SceneEvent onValueChanged;
    Event<float> valueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); notifies when the value changed.
    void setValue(float v);
    // Sets without notifying.
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Moves the fill and handle anchors to the value (the canvas calls it every layout).
    void updateVisuals();

    void pointerDown(const Vec2& screen) override;
    void pointerDrag(const Vec2& screen) override;

private:
    void setFromScreen(const Vec2& screen);
    float value_ = 0.0f;
};

} // namespace rr
