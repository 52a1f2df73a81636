#include "services/PraiseText.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <vector>

namespace rr {

namespace {
// Keeps a span of c plus or minus half within lo and hi: c 50, half 200, lo 40, hi 1000 gives 240.
float clampCentre(float c, float half, float lo, float hi) {
    // Too big to fit: centred between the edges.
    if (hi - lo < 2 * half) return (lo + hi) * 0.5f;
    // The check above also keeps these bounds in order, which std::clamp requires.
    return std::clamp(c, lo + half, hi - half);
}
} // namespace

Vec2 PraiseText::PlaceOnScreen(Vec2 centre, Vec2 half, Vec2 screen, float margin, std::optional<Vec2> pointer,
                               float clearance) {
    Vec2 c(clampCentre(centre.x, half.x, margin, screen.x - margin), clampCentre(centre.y, half.y, margin, screen.y - margin));
    if (!pointer) return c;
    const Vec2 p = *pointer;
    const bool covers = std::fabs(c.x - p.x) < half.x + clearance && std::fabs(c.y - p.y) < half.y + clearance;
    if (!covers) return c;
    // Only y moves. With the pointer at 500, clearance 60 and half height 100, above is 660 and
    // its top edge 760. On an 800 pixel screen with margin 50 that passes 750, so below, 340, is
    // taken.
    const float above = p.y + clearance + half.y;
    const float below = p.y - clearance - half.y;
    if (above + half.y <= screen.y - margin) c.y = above;
    else if (below - half.y >= margin) c.y = below;
    else c.y = above; // no room either way: above the finger, where the hand does not hide it
    return c;
}

void PraiseText::awake() {
    if (const auto* rt = gameObject()->getComponent<RectTransform>()) size = rt->sizeDelta;
    baseScale = transform()->localScale();
}

void PraiseText::onEnable() {
    // One at a time: the newest replaces the one showing. The scene's objects are walked in
    // place (a list of the texts would be made at every kill).
    const std::vector<GameObject*>& objects = Runtime::get().allObjects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i];
        if (!go || go == gameObject() || !go->activeInHierarchy() || !go->alive() || go->isStaged()) continue;
        if (go->getComponent<PraiseText>()) go->setActive(false);
    }
}

void PraiseText::lateUpdate() {
    Camera* cam = Camera::main();
    if (!cam || size.x <= 0) return;
    Transform* self = transform();
    const Vec3 at = cam->worldToScreenPoint(self->position());
    // At or behind the camera there is no usable projection, and the depth is a factor in the
    // width below.
    if (at.z <= 0.01f) return;
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A set width on screen: world units per pixel grow with the distance.
    const float unitsPerPixel = 2.0f * at.z * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad) / screen.y;
    // At depth 10 with a 60 degree view, a 1080 by 1920 screen is about 11.55 units high, so 0.45
    // of its width, 486 pixels, is about 2.92 units.
    const float width = screenShare * screen.x * unitsPerPixel;
    // Starts from the authored scale, not the current one, so the factor does not compound from
    // frame to frame.
    self->setLocalScale(baseScale * (width / (size.x * std::max(1e-6f, baseScale.x))));
    // Its screen box, tilt and all, from its corners.
    const Vec3 right = self->right() * (width * 0.5f);
    const Vec3 up = self->up() * (width * size.y / size.x * 0.5f);
    Vec2 lo(1e9f), hi(-1e9f);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            const Vec2 q(cam->worldToScreenPoint(self->position() + right * sx + up * sy));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    const Vec2 half = (hi - lo) * 0.5f;
    const std::optional<Vec2> pointer = Input::getMouseButton(0) ? std::optional<Vec2>(Input::mousePosition()) : std::nullopt;
    const Vec2 placed = PlaceOnScreen(Vec2(at), half, screen, edgeMargin * screen.x, pointer, aimClearance * screen.y);
    // Shifts of up to half a pixel are ignored, so rounding in the conversions does not nudge a
    // text already in place.
    if (glm::length(placed - Vec2(at)) > 0.5f) self->setPosition(cam->screenToWorldPoint(Vec3(placed, at.z)));
}

RR_REGISTER_COMPONENT(PraiseText, t) {
    t.field("screenShare", &PraiseText::screenShare);
    t.field("edgeMargin", &PraiseText::edgeMargin);
    t.field("aimClearance", &PraiseText::aimClearance);
}

} // namespace rr
