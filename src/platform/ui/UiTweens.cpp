/*
 * Wraps a getter and a setter for one property in lambdas and hands them to the generic to<T>,
 * with the component or owner as the target. Graphics and sliders are captured as raw pointers.
 */
#include "platform/ui/UiTweens.h"

#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rr::tween {

TweenHandle color(Graphic* g, const Color& end, float duration) {
    return to<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, end, duration);
}

TweenHandle fade(Graphic* g, float endAlpha, float duration) {
    return to<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, endAlpha, duration);
}

TweenHandle value(Slider* s, float end, float duration) {
    return to<float>(s, [s] { return s->value(); }, [s](float v) { s->setValue(v); }, end, duration);
}

TweenHandle color(Object* owner, std::shared_ptr<Material> m, const Color& end, float duration) {
    // Both lambdas hold a shared_ptr, so the material stays alive as long as they do.
    return to<Color>(owner, [m] { return m->color; }, [m](Color c) { m->color = c; }, end, duration);
}

} // namespace rr::tween
