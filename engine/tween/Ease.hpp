#pragma once

#include <string_view>

namespace lf {

// Easing curves over normalised time; every curve runs from 0 at t = 0 to 1 at t = 1, except the
// flash family with an even flash count, which ends back at 0.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

constexpr float kDefaultEaseOvershoot = 1.70158f;

// t is clamped to 0..1. overshootOrAmplitude is the overshoot for Back and the amplitude for Elastic
// (below 1 means 1). period is the Elastic period (0 means 0.3, or 0.45 for InOutElastic) and the
// flash count for the Flash family (rounded, at least 1); other curves ignore both.
float evaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultEaseOvershoot, float period = 0);

// Data files name curves by their enum spelling, case-insensitively; an unknown name gives OutQuad.
Ease easeFromName(std::string_view name);

} // namespace lf
