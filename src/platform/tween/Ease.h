#pragma once
// Easing curves: map linear progress 0..1 to eased progress (elastic and back curves overshoot).

namespace rr {

enum class Ease {
    Unset, // the engine's default: OutQuad
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluateEase(Ease ease, float t);

} // namespace rr
