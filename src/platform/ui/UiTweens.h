#pragma once
// Tweens of UI and material colours, fades and slider values, next to the transform tweens of
// tween/Tween.h. Each names its component as the target, so it ends quietly when that goes.

#include "platform/tween/Tween.h"

#include <memory>

namespace rr {

class Graphic;
class Slider;
class Material;

namespace tween {

TweenHandle color(Graphic* graphic, const Color& end, float duration);
// Tweens only the alpha of a graphic's colour.
TweenHandle fade(Graphic* graphic, float endAlpha, float duration);
TweenHandle value(Slider* slider, float end, float duration);
// A material's main colour; `owner` (the renderer, say) bounds the tween's life.
TweenHandle color(Object* owner, std::shared_ptr<Material> material, const Color& end, float duration);

} // namespace tween
} // namespace rr
