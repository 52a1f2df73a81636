/*
 * Draws debugging aids over the running game: physics shapes and joints as coloured lines, a block
 * of frame figures and a message. toggle and setMessage only change stored state and create the
 * text objects when first needed; afterFrame then carries that state to the screen and hands the
 * lines to Presentation. Until something has been toggled on or a message set, afterFrame returns
 * at once. The message does not depend on the toggle, so it shows while the figures and lines are
 * hidden.
 */
#include "app/DebugOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/presentation/Presentation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>

namespace rr {

namespace {
// Above every canvas of the game.
constexpr int kOverlayOrder = 10000;
// Segments of a debug circle.
constexpr int kCircleSegments = 16;

// The key to the picture: blue for colliders without a body, green for awake bodies, grey for
// sleeping ones, yellow for triggers, orange between a joint's two anchors and red for its axis.
struct LineColors {
    static constexpr Color staticShape{0.3f, 0.6f, 1.0f, 0.9f};
    static constexpr Color awake{0.3f, 1.0f, 0.4f, 0.9f};
    static constexpr Color sleeping{0.6f, 0.6f, 0.6f, 0.8f};
    static constexpr Color trigger{1.0f, 0.9f, 0.2f, 0.9f};
    static constexpr Color joint{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr Color jointAxis{1.0f, 0.2f, 0.2f, 1.0f};
};

// Both ends are in world space; shapes given in local space go through at() first.
void addLine(std::vector<DebugLine>& out, const Vec3& a, const Vec3& b, const Color& c) {
    out.push_back({{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.r, c.g, c.b, c.a}});
}

// The w of 1 makes the pose's translation count as well as its rotation.
Vec3 at(const Mat4& pose, const Vec3& local) { return Vec3(pose * Vec4(local, 1.0f)); }

// A circle of `radius` around local `centre`, in the plane of local axes u and v.
void addCircle(std::vector<DebugLine>& out, const Mat4& pose, const Vec3& centre, const Vec3& u, const Vec3& v,
               float radius, const Color& c) {
    // Starts on the u axis and goes round in 16 chords of 22.5 degrees. k = 4 is a quarter turn,
    // on the v axis, and k = 16 is back at the start, which closes the circle. u and v must be
    // perpendicular unit vectors, or the result is an ellipse.
    Vec3 prev = at(pose, centre + u * radius);
    for (int k = 1; k <= kCircleSegments; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kCircleSegments;
        const Vec3 next = at(pose, centre + (u * std::cos(a) + v * std::sin(a)) * radius);
        addLine(out, prev, next, c);
        prev = next;
    }
}

void addBox(std::vector<DebugLine>& out, const Mat4& pose, const Vec3& lo, const Vec3& hi, const Color& c) {
    Vec3 p[8];
    // The bits of k choose the corner: bit 1 for x, 2 for y, 4 for z, each set for hi and clear
    // for lo. Corner 5 is (hi.x, lo.y, hi.z).
    for (int k = 0; k < 8; ++k) p[k] = at(pose, Vec3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z));
    // An edge joins two corners that differ in one bit, and is drawn only from the corner where
    // that bit is clear. Corner 0 starts three edges, corner 3 one (to 7) and corner 7 none, so
    // the 12 edges come out once each.
    for (int k = 0; k < 8; ++k)
        for (int bit : {1, 2, 4})
            if (!(k & bit)) addLine(out, p[k], p[k | bit], c);
}

void addCollider(std::vector<DebugLine>& out, const DebugCollider& d) {
    // The order decides: a trigger is yellow whether or not it has a body, and `sleeping` is
    // looked at only for a collider with a body.
    const Color c = d.isTrigger ? LineColors::trigger
                    : !d.hasBody ? LineColors::staticShape
                    : d.sleeping ? LineColors::sleeping
                                 : LineColors::awake;
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    switch (d.kind) {
    case DebugCollider::Kind::Box: addBox(out, d.pose, -d.halfExtents, d.halfExtents, c); break;
    case DebugCollider::Kind::Sphere:
        addCircle(out, d.pose, Vec3(0), x, y, d.radius, c);
        addCircle(out, d.pose, Vec3(0), y, z, d.radius, c);
        addCircle(out, d.pose, Vec3(0), z, x, d.radius, c);
        break;
    case DebugCollider::Kind::Capsule: {
        const Vec3 axes[3] = {x, y, z};
        // direction is the index of the capsule's long axis, clamped so that a bad value cannot
        // read outside the array. The other two axes follow in turn: for 1 (y), u is z and v is x.
        const Vec3 along = axes[std::clamp(d.direction, 0, 2)];
        const Vec3 u = axes[(std::clamp(d.direction, 0, 2) + 1) % 3], v = axes[(std::clamp(d.direction, 0, 2) + 2) % 3];
        // height includes the round ends, so this is the distance from the middle to each cap's
        // centre. Height 2 and radius 0.5 give 0.5. If the height is less than twice the radius it
        // becomes 0, and the capsule is drawn as a sphere.
        const float half = std::max(0.0f, d.height * 0.5f - d.radius);
        for (float s : {-1.0f, 1.0f}) {
            addCircle(out, d.pose, along * (half * s), u, v, d.radius, c);
            addCircle(out, d.pose, along * (half * s), along, u, d.radius, c);
        }
        // Four straight lines along the sides join the two end rings.
        for (const Vec3& side : {u, -u, v, -v})
            addLine(out, at(d.pose, side * d.radius - along * half), at(d.pose, side * d.radius + along * half), c);
        break;
    }
    case DebugCollider::Kind::ConvexHull:
    case DebugCollider::Kind::TriangleMesh: {
        // The bounds of the points: enough to see where the shape is and how big.
        if (!d.points || d.points->empty()) break;
        // The bounds are taken in local space and then posed, so the box turns with the shape.
        Vec3 lo = d.points->front(), hi = lo;
        for (const Vec3& p : *d.points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        addBox(out, d.pose, lo, hi, c);
        break;
    }
    }
}
} // namespace

// Replaces the contents of `out` with the current shapes and joints. It clears first, so the list
// is empty, not stale, when there is no Runtime.
void DebugOverlay::physicsLines(std::vector<DebugLine>& out) {
    out.clear();
    if (!Runtime::exists()) return;
    PhysicsWorld& world = Runtime::get().system<PhysicsWorld>();
    std::vector<DebugCollider> colliders;
    world.debugColliders(colliders);
    for (const DebugCollider& d : colliders) addCollider(out, d);
    std::vector<DebugJoint> joints;
    world.debugJoints(joints);
    for (const DebugJoint& j : joints) {
        // The length of this line is the distance between the two anchors, so a joint being pulled
        // apart shows as a longer orange line.
        if (j.connected) addLine(out, j.anchor, j.connectedAnchor, LineColors::joint);
        // Normalised first, so the mark is 0.15 long whatever the length of the stored axis.
        addLine(out, j.anchor, j.anchor + math::normalized(j.axis) * 0.15f, LineColors::jointAxis);
    }
}

// snprintf cuts the text to the buffer and still terminates it, so a longer layout would lose its
// end unless the buffer grows too. The plural is chosen for anything but 1: "0 steps", "1 step".
std::string DebugOverlay::describe(const FrameFigures& f) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "frame %.2f ms\nphysics %.2f ms (%d step%s)\nbodies %d awake of %d\ndraw calls %d\nallocations %llu "
                  "in the frame",
                  f.frameMilliseconds, f.physicsMilliseconds, f.physicsSteps, f.physicsSteps == 1 ? "" : "s",
                  f.awakeBodies, f.bodies, f.drawCalls, static_cast<unsigned long long>(f.allocations));
    return buf;
}

// Creates the canvas and both texts on first use; later calls return at once, so callers need not
// check. root_ is set last, when both texts exist, and is what afterFrame tests.
void DebugOverlay::build() {
    if (root_) return;
    GameObject* root = createObject("DebugOverlay");
    root->addComponent<RectTransform>();
    auto* canvas = root->addComponent<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    canvas->expand = true;
    root->dontDestroyOnLoad();
    auto text = [&](const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position,
                    TextAnchor align) {
        GameObject* go = createObject(name, root->transform());
        auto* rt = go->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        auto* t = go->addComponent<Text>();
        t->fontSize = 34;
        t->alignment = align;
        t->outlineWidth = 0.1f;
        return t;
    };
    figures_ = text("Figures", Vec2(0, 1), Vec2(0, 1), Vec2(0, 1), Vec2(700, 260), Vec2(24, -400), TextAnchor::UpperLeft);
    messageText_ = text("Message", Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(-48, 360), Vec2(0, 40), TextAnchor::LowerLeft);
    root_ = root;
}

// Calls build when switching off as well, which costs nothing once the objects exist. The change
// is seen at the next afterFrame.
void DebugOverlay::toggle() {
    shown_ = !shown_;
    build();
}

// An empty text clears the message: afterFrame then hides its object. Clearing does not create the
// objects if they are not there yet.
void DebugOverlay::setMessage(const std::string& text, const Color& color) {
    message_ = text;
    messageColor_ = color;
    if (!text.empty()) build();
}

// Call once per frame after the figures are known. `presentation` may be null, in which case the
// texts are still updated and the lines are skipped.
void DebugOverlay::afterFrame(const FrameFigures& figures, Presentation* presentation) {
    if (!root_) return;
    if (Text* t = figures_.get()) {
        t->gameObject()->setActive(shown_);
        // The figures are formatted only while shown, which saves building the string each frame
        // otherwise.
        if (shown_) t->text = describe(figures);
    }
    if (Text* m = messageText_.get()) {
        m->gameObject()->setActive(!message_.empty());
        m->text = message_;
        m->color = messageColor_;
    }
    if (!presentation) return;
    std::vector<DebugLine> lines;
    // While hidden, an empty list is still handed over, so that the lines of the last shown frame
    // do not stay in place.
    if (shown_) physicsLines(lines);
    presentation->setDebugLines(std::move(lines));
}

} // namespace rr
