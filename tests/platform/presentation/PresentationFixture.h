#pragma once
// A runtime with the portrait default screen, plus helpers that build UI trees in code and
// press the pointer through Input, the same path real touches take.

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Screen.h"
#include "support/RuntimeFixture.h"

namespace rr::test {

class PresentationFixture : public RuntimeFixture {
protected:
    Canvas* makeCanvas(const std::string& name = "Canvas") {
        GameObject* go = createObject(name);
        go->addComponent<RectTransform>();
        return go->addComponent<Canvas>();
    }
    // An element with a rect under `parent`.
    RectTransform* makeRect(Transform* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                            Vec2 size, Vec2 position) {
        GameObject* go = createObject(name, parent);
        auto* rt = go->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }
    // A centred element of `size` at `position` from the parent's centre, with an image.
    Image* makeImage(Transform* parent, const std::string& name, Vec2 size, Vec2 position = Vec2(0)) {
        RectTransform* rt = makeRect(parent, name, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), size, position);
        return rt->gameObject()->addComponent<Image>();
    }

    // A press and release at screen points, one frame each, plus a frame to settle.
    void tap(Vec2 at) { tap(at, at); }
    void tap(Vec2 down, Vec2 up) {
        Input::setPointer(true, down);
        frames(1);
        Input::setPointer(false, up);
        frames(1);
    }
};

// Screen-space corners of an element (bottom-left and top-right), after a layout.
inline void screenCorners(RectTransform* rt, Vec2& bottomLeft, Vec2& topRight) {
    Vec3 c[4];
    rt->getWorldCorners(c);
    bottomLeft = Vec2(c[0]);
    topRight = Vec2(c[2]);
}

} // namespace rr::test
