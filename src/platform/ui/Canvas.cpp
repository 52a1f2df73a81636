/*
 * Sizes and places a UI tree, then walks it for hit tests and mesh building. layout() sets the
 * root's size and transform and passes rects down from parent to child; raycast() and buildMesh()
 * read those rects, so they need a layout before them. Both share walkTree(), which carries fade,
 * touch blocking and clipping down the tree and reports each element with its matrix into the
 * root's local space. screenToCanvas() and canvasToClip() rest on the placement layout() chose:
 * pixels for an overlay, world units for a canvas seen by a camera.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scenefile/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiMesh.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <cmath>

namespace rr {

// With a 1080 x 1920 reference on a 1080 x 960 screen the ratios are 1 and 0.5, or 0 and -1 in log
// space. A match of 0.5 gives -0.5, so the scale is about 0.71; with expand it is the smaller
// ratio, 0.5.
float Canvas::scaleFactor() const {
    // A zero or negative reference size would break the divisions and logarithms below, so it
    // counts as no scaling.
    if (!scaleWithScreenSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    if (expand)
        return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                        static_cast<float>(Screen::height()) / referenceResolution.y);
    // Blend width and height matching in log space, so halving one and doubling the other cancel.
    const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
    return std::exp2(math::lerp(w, h, math::clamp01(matchWidthOrHeight)));
}

Camera* Canvas::camera() const { return worldCamera.get(); }

bool Canvas::drawsInCamera() const {
    if (renderMode == RenderMode::WorldSpace) return true;
    return renderMode == RenderMode::ScreenSpaceCamera && worldCamera && worldCamera->isActiveAndEnabled();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->getComponent<Canvas>()) return false;
    return true;
}

// Each canvas met on the way up replaces the last one, so the walk has to reach the top of the
// hierarchy before the outermost is known.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->getComponent<Canvas>()) root = c;
    return root;
}

namespace {

// The RectTransform is the second component of a UI object (after its Transform) in every
// tree the loader or the fixtures build; look there first.
RectTransform* rectOf(GameObject* go) {
    const auto& list = go->components();
    // The list also holds other component types, so the cast decides. A second component that is
    // something else, or no longer alive, falls back to the full search.
    if (list.size() > 1)
        if (auto* rt = dynamic_cast<RectTransform*>(list[1].get()); rt && rt->alive()) return rt;
    return go->getComponent<RectTransform>();
}

// Lays out `t`'s children inside `rect` (in t's space), top-down.
void layoutChildren(Transform* t, const UiRect& rect) {
    for (Transform* child : t->children()) {
        GameObject* go = child->gameObject();
        // Hidden panels are laid out when they are shown (the next layout comes before any
        // touch is handled or anything is drawn).
        if (!go->activeSelf()) continue;
        RectTransform* rt = rectOf(go);
        if (rt) {
            const UiParts& parts = rt->parts();
            // Slider and tint are refreshed before layoutIn(), so a rect changed here is already
            // picked up in this pass.
            if (parts.slider && parts.slider->alive()) parts.slider->updateVisuals();
            if (parts.selectable && parts.selectable->alive()) parts.selectable->refreshTint();
        }
        if (rt) {
            GridLayoutGroup* grid = rt->parts().grid;
            if (grid && (!grid->alive() || !grid->enabled())) grid = nullptr;
            // The grid works on both sides of layoutIn(): fit() before the element's rect is
            // computed, arrange() once it is known but before the recursion lays out the children.
            // Swapping these steps would give the children stale cells.
            if (grid) grid->fit(*rt);
            rt->layoutIn(rect);
            if (grid) grid->arrange(*rt);
            layoutChildren(child, rt->rect());
        } else {
            // A plain object inside the UI: its children see the parent's rect from its origin.
            const Vec3 p = child->localPosition();
            // Moves the rect into the child's space by translation alone: with the child at (10,
            // 20), a rect starting at (-50, -50) starts at (-60, -70) there.
            layoutChildren(child, {rect.x - p.x, rect.y - p.y, rect.width, rect.height});
        }
    }
}

// State inherited down the tree. walkTree() takes it by value, so what a group or mask changes
// reaches its descendants but not its siblings.
struct Walk {
    Mat4 rootInverse;
    float alpha = 1;
    bool blocks = true;
    bool clip = false;
    UiRect clipRect;
};

// Maps two opposite corners and sorts them by axis, so a mirrored element (negative scale) still
// yields a positive width and height.
UiRect rectInCanvas(const Mat4& m, const UiRect& r) {
    const Vec2 a = Vec2(m * Vec4(r.x, r.y, 0, 1));
    const Vec2 b = Vec2(m * Vec4(r.x + r.width, r.y + r.height, 0, 1));
    const Vec2 mn = glm::min(a, b), mx = glm::max(a, b);
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// Rects that don't overlap give a size of zero rather than a negative one.
UiRect intersect(const UiRect& a, const UiRect& b) {
    const Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
    return {mn.x, mn.y, std::max(0.0f, mx.x - mn.x), std::max(0.0f, mx.y - mn.y)};
}

// Visits the subtree in draw order; `visit(go, elementToCanvas, rect, walk)`.
template <class F>
void walkTree(Transform* t, Walk w, F& visit) {
    GameObject* go = t->gameObject();
    // An inactive object hides its whole subtree, both from drawing and from hit tests.
    if (!go->activeSelf()) return;
    RectTransform* rt = rectOf(go);
    if (!rt) {
        // Plain objects inside a canvas draw nothing but may hold UI below them.
        for (Transform* child : t->children()) walkTree(child, w, visit);
        return;
    }
    const UiParts& parts = rt->parts();
    // Alphas multiply, so a group at 0.5 inside another at 0.5 draws at 0.25. Once a group stops
    // blocking touches, no group further down can turn blocking on again.
    if (CanvasGroup* g = parts.group; g && g->alive() && g->enabled()) {
        w.alpha *= g->alpha;
        w.blocks = w.blocks && g->blocksRaycasts;
    }
    const Mat4 m = w.rootInverse * t->localToWorldMatrix();
    visit(go, parts, m, rt->rect(), w);
    // The mask is applied after the visit, so it clips the descendants but not the element's own
    // graphic. Nested masks narrow the clip to their intersection.
    if (RectMask2D* mask = parts.mask; mask && mask->alive() && mask->enabled()) {
        const UiRect r = rectInCanvas(m, rt->rect());
        w.clipRect = w.clip ? intersect(w.clipRect, r) : r;
        w.clip = true;
    }
    for (Transform* child : t->children()) walkTree(child, w, visit);
}

} // namespace

// The root must be sized and placed before layoutChildren(), which hands its rect down.
void Canvas::layout() {
    RectTransform* rt = gameObject()->getComponent<RectTransform>();
    if (!rt) rt = gameObject()->addComponent<RectTransform>();
    Transform* t = transform();
    const float s = scaleFactor();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Only touch the root when it moves: a moved root makes every element recompute its matrix.
    auto place = [t](const Vec3& p, const Quat& q, const Vec3& scale) {
        if (t->position() != p || t->rotation() != q) t->setPositionAndRotation(p, q);
        if (t->localScale() != scale) t->setLocalScale(scale);
    };
    if (renderMode == RenderMode::WorldSpace) {
        // A world-space canvas keeps its authored size and its own transform; the screen has no
        // say in either.
        rt->setRootSize(rt->sizeDelta);
    } else {
        rt->pivot = Vec2(0.5f);
        // The size is in canvas units: a 540 x 960 screen at scale 0.5 gives 1080 x 1920 units.
        rt->setRootSize(screen / s);
        if (drawsInCamera()) {
            const Camera* cam = worldCamera.get();
            const Transform* ct = cam->transform();
            // The height the camera sees at the canvas plane. In perspective, a 60 degree field of
            // view at distance 10 shows 2 * 10 * tan(30°), about 11.55 world units; over 1920
            // pixels that is about 0.006 units per pixel.
            const float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                                        : 2.0f * planeDistance * std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
            const float unitsPerPixel = worldHeight / screen.y;
            // The scale goes from canvas units to pixels (s) and on to world units, so the canvas
            // fills the view at whatever distance the plane has.
            place(ct->position() + ct->forward() * planeDistance, ct->rotation(), Vec3(s * unitsPerPixel));
        } else {
            // With the pivot in the middle and the root at the screen's centre, world coordinates
            // of an overlay equal screen pixels. screenToCanvas(), canvasToClip() and
            // EventSystem::screenRectOf() rely on that.
            place(Vec3(screen * 0.5f, 0), math::identity(), Vec3(s));
        }
    }
    layoutChildren(t, rt->rect());
}

bool Canvas::screenToCanvas(const Vec2& screen, Vec2& out) const {
    const Mat4 inv = glm::inverse(transform()->localToWorldMatrix());
    if (!drawsInCamera()) {
        out = Vec2(inv * Vec4(screen, 0, 1));
        return true;
    }
    // A world-space canvas has no camera of its own for this, so the main one is used, as in
    // canvasToClip().
    const Camera* cam = renderMode == RenderMode::WorldSpace ? Camera::main() : worldCamera.get();
    if (!cam) return false;
    const Ray ray = cam->screenPointToRay(screen);
    const Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
    // The zero w keeps the canvas's translation out of the direction.
    const Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
    // A ray parallel to the plane has no crossing point, and the division below would blow up.
    if (std::fabs(d.z) < 1e-8f) return false;
    // Solves o.z + k * d.z = 0, the canvas plane being z = 0 in local space. With o.z = -10 and
    // d.z = 2, k is 5; a negative k means the plane is behind the ray's start.
    const float k = -o.z / d.z;
    if (k < 0) return false;
    out = Vec2(o + d * k);
    return true;
}

Mat4 Canvas::canvasToClip() const {
    const Mat4& world = transform()->localToWorldMatrix();
    if (!drawsInCamera())
        return glm::ortho(0.0f, static_cast<float>(Screen::width()), 0.0f, static_cast<float>(Screen::height()), -1.0f,
                          1.0f) *
               world;
    const Camera* cam = renderMode == RenderMode::WorldSpace ? Camera::main() : worldCamera.get();
    return cam ? cam->viewProjectionMatrix() * world : world;
}

void Canvas::raycast(const Vec2& screen, std::vector<Graphic*>& hits) {
    Vec2 p;
    if (!screenToCanvas(screen, p)) return;
    // The walk meets graphics in draw order (bottom first); they go straight into `hits` and
    // that stretch is turned round, so a tap's test needs no storage of its own (the caller
    // keeps `hits`).
    const std::size_t first = hits.size();
    auto visit = [&](GameObject*, const UiParts& parts, const Mat4& m, const UiRect& rect, const Walk& w) {
        if (!w.blocks) return;
        Graphic* g = parts.graphic;
        if (!g || !g->alive() || !g->enabled() || !g->raycastTarget) return;
        // The clip rect is in canvas space, so it is tested with p directly; the element's own
        // rect needs the point in the element's space, which also makes rotated elements test
        // correctly.
        if (w.clip && !w.clipRect.contains(p)) return;
        const Vec2 local = Vec2(glm::inverse(m) * Vec4(p, 0, 1));
        if (rect.contains(local)) hits.push_back(g);
    };
    Walk w;
    w.rootInverse = glm::inverse(transform()->localToWorldMatrix());
    walkTree(transform(), w, visit);
    std::reverse(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end());
}

void Canvas::buildMesh(UiMeshBuilder& builder) {
    // Looked up once for the whole walk. Without the sprite, shadows are skipped and graphics
    // still draw.
    const SpriteRef shadowSprite = SpriteSet::get("shadow");
    auto visit = [&](GameObject* go, const UiParts& parts, const Mat4& m, const UiRect& rect, const Walk& w) {
        builder.setTransform(m);
        builder.setClip(w.clip, w.clipRect);
        const Color tint(1, 1, 1, w.alpha);
        // The shadow is appended before the graphic, so it ends up underneath.
        if (UiShadow* sh = parts.shadow; sh && sh->alive() && sh->enabled()) {
            // With the default offset (0, -12) and spread 14, a 100 x 50 rect at the origin gets a
            // 128 x 78 shadow starting at (-14, -26).
            const UiRect r{rect.x + sh->offset.x - sh->spread, rect.y + sh->offset.y - sh->spread,
                           rect.width + 2 * sh->spread, rect.height + 2 * sh->spread};
            const Color c(sh->color.r, sh->color.g, sh->color.b, sh->color.a * w.alpha);
            // The last argument follows the spread, 14 giving about 0.58, and is held at 0.2 for
            // spreads below 4.8.
            if (shadowSprite) appendSliced(builder, *shadowSprite, r, c, std::max(0.2f, sh->spread / 24.0f));
        }
        if (Graphic* g = parts.graphic; g && g->alive() && g->enabled()) g->populate(builder, rect, tint);
        (void)go;
    };
    Walk w;
    w.rootInverse = glm::inverse(transform()->localToWorldMatrix());
    walkTree(transform(), w, visit);
}

Canvas::Canvas() {
    // A canvas may be constructed with no runtime around; then there is no list to make room in.
    if (Runtime::exists()) UiSystem::get().canvasMade();
}
Canvas::~Canvas() {
    // Not get(): at the runtime's end the systems go before the last objects.
    if (Runtime::exists())
        if (UiSystem* ui = Runtime::get().findSystem<UiSystem>()) ui->canvasGone();
}

void Canvas::onEnable() {
    // slot_ is this canvas's place in the list, and onDisable() hands it back to remove(), so
    // nothing else should change it.
    UiSystem::get().canvases.add(this, slot_);
    if (!gameObject()->getComponent<RectTransform>()) gameObject()->addComponent<RectTransform>();
}
void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::find()) ui->canvases.remove(slot_);
}

// The numbers follow the declaration order of RenderMode; reordering the enum means changing this
// table too.
RR_REGISTER_ENUM(RenderMode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});

RR_REGISTER_COMPONENT(Canvas, t) {
    t.field("renderMode", &Canvas::renderMode);
    t.field("worldCamera", &Canvas::worldCamera);
    t.field("planeDistance", &Canvas::planeDistance);
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("expand", &Canvas::expand);
}

RR_REGISTER_COMPONENT(CanvasGroup, t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

RR_REGISTER_COMPONENT(RectMask2D, t) { (void)t; }

RR_REGISTER_COMPONENT(UiShadow, t) {
    t.field("color", &UiShadow::color);
    t.field("offset", &UiShadow::offset);
    t.field("spread", &UiShadow::spread);
}

} // namespace rr
