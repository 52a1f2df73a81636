/*
 * Orders the root canvases, tests screen points against them and turns the primary pointer into
 * presses, slider drags and scrolls. Each frame UiSystem lays out every active root canvas and
 * then handles the pointer, so hit tests see fresh rects. A press records a Selectable and a
 * ScrollRect found above the hit graphic; these stay the targets until release, and enough travel
 * hands the gesture from the first to the second. The static EventSystem functions keep their
 * working lists in UiSystem and do nothing, or report no hit, without a runtime.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/window/Screen.h"

#include <algorithm>

namespace rr {

void EventSystem::canvasesInDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    UiSystem* ui = UiSystem::find();
    if (!ui) return;
    // Nested canvases are left out because the root's walk already covers their elements; listing
    // them would lay out and hit them twice.
    for (Canvas* c : ui->canvases.items())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = !a->drawsInCamera(), bo = !b->drawsInCamera();
        if (ao != bo) return !ao; // camera canvases first, overlays on top
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort is not stable, so equal sorting orders need this tie-break to keep the same
        // order from call to call.
        return a->handleIndex() < b->handleIndex();
    });
}

void EventSystem::raycastAll(const Vec2& screen, std::vector<Graphic*>& hits) {
    hits.clear();
    UiSystem* ui = UiSystem::find();
    if (!ui) return;
    canvasesInDrawOrder(ui->testCanvases);
    // Each canvas adds its hits topmost first; the topmost canvas goes first.
    for (auto it = ui->testCanvases.rbegin(); it != ui->testCanvases.rend(); ++it) (*it)->raycast(screen, hits);
}

Graphic* EventSystem::raycast(const Vec2& screen) {
    UiSystem* ui = UiSystem::find();
    if (!ui) return nullptr;
    // testHits is overwritten by the next call, so the result is taken out of it at once.
    raycastAll(screen, ui->testHits);
    return ui->testHits.empty() ? nullptr : ui->testHits.front();
}

bool EventSystem::isPointerOverUI(const Vec2& screen) { return raycast(screen) != nullptr; }
bool EventSystem::isPointerOverUI() { return isPointerOverUI(Input::mousePosition()); }

bool EventSystem::screenRectOf(const RectTransform& element, UiRect& out) {
    const Canvas* canvas = nullptr;
    // Goes all the way up to find the outermost canvas, the one whose render mode decides the
    // projection.
    for (const Transform* t = element.transform(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->getComponent<Canvas>()) canvas = c;
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    Vec3 corners[4];
    element.getWorldCorners(corners);
    const Camera* cam = canvas->renderMode == RenderMode::WorldSpace ? Camera::main() : canvas->camera();
    const bool projected = canvas->drawsInCamera();
    if (projected && !cam) return false;
    // Starts inside out, so the first corner sets both bounds.
    Vec2 mn(1e30f), mx(-1e30f);
    for (const Vec3& c : corners) {
        Vec3 p = c;
        if (projected) {
            p = cam->worldToScreenPoint(c);
            // One corner at or behind the camera is enough to fail, as its projection would spoil
            // the bounds. Overlay corners skip the projection because their world coordinates are
            // already pixels.
            if (p.z <= 0) return false;
        }
        mn = glm::min(mn, Vec2(p));
        mx = glm::max(mx, Vec2(p));
    }
    out = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return true;
}

void EventSystem::layoutAll() {
    UiSystem* ui = UiSystem::find();
    if (!ui) return;
    canvasesInDrawOrder(ui->layoutCanvases);
    for (Canvas* c : ui->layoutCanvases) c->layout();
}

// Scales with the screen height: 12 pixels at 1920, 6 at 960.
float EventSystem::dragThreshold() { return 12.0f * static_cast<float>(Screen::height()) / 1920.0f; }

// ---------------------------------------------------------------------------------------------

namespace {
// Graphics under one point kept room for: a few stacked panels' worth (backgrounds, frames,
// buttons and their labels). More only grows the list once.
constexpr std::size_t kHitsKept = 64;
} // namespace

UiSystem::UiSystem() {
    // Input's state is a system too; make it now rather than while the frame walks the systems.
    Input::updateFrame();
    testHits.reserve(kHitsKept);
}

void UiSystem::canvasMade() {
    canvases.expect();
    // Every canvas there is may be enabled at once, and is in these lists at most once.
    if (testCanvases.capacity() < canvases.room()) {
        // Both lists are reserved together, so checking the capacity of one covers the other.
        testCanvases.reserve(canvases.room());
        layoutCanvases.reserve(canvases.room());
    }
}

void UiSystem::canvasGone() { canvases.forget(); }

void UiSystem::frameUpdate(float) {
    EventSystem::layoutAll();
    processPointer();
}


namespace {
// The first component of type T on the object or above it, up to the canvas root.
template <class T>
T* findUp(GameObject* go) {
    // The component is looked for before the root test, so one on the root canvas itself still
    // counts. Disabled or inactive ones are passed over and the search goes on upwards.
    for (Transform* t = go->transform(); t; t = t->parent()) {
        if (T* c = t->gameObject()->getComponent<T>(); c && c->isActiveAndEnabled()) return c;
        if (t->gameObject()->getComponent<Canvas>() && t->gameObject()->getComponent<Canvas>()->isRootCanvas()) break;
    }
    return nullptr;
}
} // namespace

// Press, hold and release are separate tests rather than a chain, so a press and release within
// one frame both take effect.
void UiSystem::processPointer() {
    const Vec2 pos = Input::mousePosition();
    if (Input::getMouseButtonDown(0)) {
        pressed_.reset();
        scroll_.reset();
        scrolling_ = false;
        pressPosition_ = lastPosition_ = pos;
        if (Graphic* hit = EventSystem::raycast(pos)) {
            // Only the nearest Selectable is considered: if it isn't interactable nothing is
            // pressed, but the scroll view above it can still be dragged.
            if (Selectable* s = findUp<Selectable>(hit->gameObject()); s && s->isInteractable()) {
                pressed_ = s;
                s->pointerDown(pos);
            }
            scroll_ = findUp<ScrollRect>(hit->gameObject());
        }
    }
    if (Input::getMouseButton(0)) {
        ScrollRect* scroll = scroll_.get();
        Selectable* pressed = pressed_.get();
        // A pressed slider keeps the pointer however far it travels, so it can be used inside a
        // scroll view.
        if (scroll && !scrolling_ && glm::length(pos - pressPosition_) > EventSystem::dragThreshold() &&
            !dynamic_cast<Slider*>(pressed)) {
            // The press becomes a scroll: the button under the finger is not clicked.
            scrolling_ = true;
            if (pressed) pressed->cancelPress();
            pressed_.reset();
            pressed = nullptr;
            scroll->beginDrag();
            // Goes back to the press point so that the distance covered before the threshold is
            // scrolled too and the content doesn't lag behind the finger.
            lastPosition_ = pressPosition_;
        }
        if (scrolling_ && scroll) {
            Canvas* canvas = scroll->gameObject()->getComponentInParent<Canvas>();
            // Turns pixels into canvas units: 30 pixels at scale 0.5 scroll by 60 units. The lower
            // bound on the divisor keeps a zero scale from dividing by zero.
            const float k = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
            scroll->dragBy((pos - lastPosition_) / std::max(k, 1e-4f));
        } else if (pressed && pos != lastPosition_) {
            pressed->pointerDrag(pos);
        }
        lastPosition_ = pos;
    }
    if (Input::getMouseButtonUp(0)) {
        if (Selectable* s = pressed_.get()) {
            // Tests again at the release point. pointerUp() is called either way, and `over` tells
            // it whether the pointer is still on the same Selectable.
            Graphic* hit = EventSystem::raycast(pos);
            const bool over = hit && findUp<Selectable>(hit->gameObject()) == s;
            s->pointerUp(pos, over);
        }
        if (ScrollRect* scroll = scroll_.get(); scroll && scrolling_) scroll->endDrag();
        pressed_.reset();
        scroll_.reset();
        scrolling_ = false;
    }
}

} // namespace rr
