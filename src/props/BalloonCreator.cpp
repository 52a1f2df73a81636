/*
 * Lays copies of a template along local X at heights read from a curve, and can clear them again.
 * Create turns each copy by its offset from the previous one. It leaves an earlier row in place;
 * DestroyAll removes every child, whoever made it.
 */
#include "props/BalloonCreator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/scenefile/TypeRegistry.h"

#include <vector>

namespace rr {

// Keys must be in ascending x. Between (0, 0) and (0.5, 2), t = 0.25 gives 1.
float BalloonCreator::Evaluate(float t) const {
    if (curve.empty()) return 0;
    if (t <= curve.front().x) return curve.front().y;
    for (std::size_t k = 1; k < curve.size(); ++k)
        if (t <= curve[k].x) {
            const Vec2 a = curve[k - 1], b = curve[k];
            const float span = b.x - a.x;
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    return curve.back().y;
}

void BalloonCreator::Create() {
    if (!blueprint || count <= 0) return;
    Vec3 prev(0);
    for (int i = 0; i < count; ++i) {
        GameObject* b = instantiate(blueprint, transform());
        if (!b) return;
        // Dividing by count means the curve's end is not reached: four balloons sample 0, 0.25,
        // 0.5 and 0.75.
        const Vec3 p(xOffset * static_cast<float>(i),
                     Evaluate(static_cast<float>(i) / static_cast<float>(count)) * yMultiplier, 0);
        b->transform()->setLocalPosition(p);
        const Vec3 d = p - prev;
        // A zero offset has no direction, so a first balloon at the origin keeps its rotation.
        if ((rotateAttached || rotateFaced) && math::sqrMagnitude(d) > 0) {
            b->transform()->setLocalRotation(math::lookRotation(math::normalized(d), Vec3(0, 1, 0)));
            if (rotateFaced) b->transform()->rotate(Vec3(1, 0, 0), 90.0f);
        }
        prev = p;
    }
}

void BalloonCreator::DestroyAll() {
    // Collected first, so the walk over children() ends before anything is destroyed.
    std::vector<GameObject*> children;
    for (Transform* child : transform()->children()) children.push_back(child->gameObject());
    for (GameObject* child : children) destroyImmediate(child);
}

RR_REGISTER_COMPONENT(BalloonCreator, t) {
    t.field("blueprint", &BalloonCreator::blueprint);
    t.field("count", &BalloonCreator::count);
    t.field("curve", &BalloonCreator::curve);
    t.field("yMultiplier", &BalloonCreator::yMultiplier);
    t.field("xOffset", &BalloonCreator::xOffset);
    t.field("rotateAttached", &BalloonCreator::rotateAttached);
    t.field("rotateFaced", &BalloonCreator::rotateFaced);
    t.action("Create", &BalloonCreator::Create);
    t.action("DestroyAll", &BalloonCreator::DestroyAll);
}

} // namespace rr
