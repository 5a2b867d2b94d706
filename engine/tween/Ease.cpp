/*
 * Turns normalised time into an eased fraction, and curve names into enum values. evaluateEase
 * clamps the time, then computes the curve in place or through a helper; the helpers rely on that
 * clamp, since some take square roots or powers that need 0..1. The flash helper calls
 * evaluateEase again to shape its strokes, one level deep. Nothing is kept between calls, so a
 * result depends on the arguments alone. Back and Elastic results can leave 0..1, which callers
 * must expect.
 */
#include "engine/tween/Ease.hpp"

#include "engine/core/Math.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace lf {
namespace {

constexpr float kDefaultElasticPeriod = 0.3f;

float inPower(float t, int power) {
    return std::pow(t, static_cast<float>(power));
}
float outPower(float t, int power) {
    return 1.0f - std::pow(1.0f - t, static_cast<float>(power));
}
// The factor 2^(power-1) brings the first half to exactly 0.5 at t = 0.5, where the second half
// takes over. With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 =
// 0.875.
float inOutPower(float t, int power) {
    if (t < 0.5f) {
        return std::pow(2.0f, static_cast<float>(power - 1)) * std::pow(t, static_cast<float>(power));
    }
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(power)) * 0.5f;
}

// The exponential never reaches 0: at t = 0 it would still be 2^-10, about 0.001, so the start is
// pinned. outExpo pins its end for the same reason.
float inExpo(float t) {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
float outExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float inOutExpo(float t) {
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    if (t < 0.5f) {
        return std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f;
    }
    return (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
}

// A quarter circle; t beyond 1 would put a negative number under the root and give NaN.
float inCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float outCirc(float t) {
    return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}
float inOutCirc(float t) {
    if (t < 0.5f) {
        return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
    }
    float u = -2.0f * t + 2.0f;
    return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
}

// The phase shift that makes the sine start at the curve's origin for the chosen amplitude.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};

// Amplitudes below 1 are raised to 1 because asin(1 / amplitude) has no value for them; the shift
// is then a quarter period, as asin(1) is a quarter turn. Amplitude 2 with period 0.3 gives a
// shift of 0.3 / 12 = 0.025.
ElasticShape elasticShape(float amplitude, float period, float defaultPeriod) {
    float p = period > 0.0f ? period : defaultPeriod;
    if (amplitude < 1.0f) {
        return {1.0f, p, p / 4.0f};
    }
    return {amplitude, p, p / (2.0f * kPi) * std::asin(1.0f / amplitude)};
}

// At u = 0 the shift makes this exactly -1 in theory, whatever the amplitude. The three elastic
// curves depend on it: outElastic starts at -1 + 1 = 0 and inElastic ends at -(1 * -1) = 1.
float elasticWave(const ElasticShape& s, float u) {
    return s.amplitude * std::sin((u - s.shift) * 2.0f * kPi / s.period);
}

float inElastic(float t, float amplitude, float period) {
    // The decaying factor is still 2^-10 at the far end, so the endpoints are returned as they
    // are.
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    ElasticShape s = elasticShape(amplitude, period, kDefaultElasticPeriod);
    float u = t - 1.0f;
    return -std::pow(2.0f, 10.0f * u) * elasticWave(s, u);
}

float outElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    ElasticShape s = elasticShape(amplitude, period, kDefaultElasticPeriod);
    return std::pow(2.0f, -10.0f * t) * elasticWave(s, t) + 1.0f;
}

float inOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) {
        return t;
    }
    ElasticShape s = elasticShape(amplitude, period, kDefaultElasticPeriod * 1.5f);
    // u runs from -1 to 1, so the swing is largest in the middle; both branches meet at 0.5 when u
    // = 0.
    float u = 2.0f * t - 1.0f;
    if (u < 0.0f) {
        return -0.5f * std::pow(2.0f, 10.0f * u) * elasticWave(s, u);
    }
    return 0.5f * std::pow(2.0f, -10.0f * u) * elasticWave(s, u) + 1.0f;
}

float inBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
float outBack(float t, float s) {
    float u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}
float inOutBack(float t, float s) {
    // Scaled so the overshoot on each half matches the one-sided curves.
    float k = s * 1.525f;
    float u = 2.0f * t;
    if (u < 1.0f) {
        return u * u * ((k + 1.0f) * u - k) * 0.5f;
    }
    u -= 2.0f;
    return (u * u * ((k + 1.0f) * u + k) + 2.0f) * 0.5f;
}

// Four parabolas of equal steepness, each shifted to its own lowest point. As n is d squared, the
// first reaches 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375 and touch 1 where
// they meet. For t = 0.5 the second applies: 0.015625 + 0.75 = 0.765625.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float inBounce(float t) {
    return 1.0f - outBounce(1.0f - t);
}
float inOutBounce(float t) {
    if (t < 0.5f) {
        return (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f;
    }
    return (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
}

// Each flash is one stroke, alternately rising and falling; the inner curve shapes every stroke.
float flash(float t, float period, Ease stroke) {
    int count = std::max(1, static_cast<int>(std::lround(period)));
    float scaled = t * static_cast<float>(count);
    // Without the cap, t = 1 would open a stroke past the last one. With count 2, t = 1 stays in
    // stroke 1 at fraction 1, and the falling stroke returns 0.
    int index = std::min(static_cast<int>(scaled), count - 1);
    float shaped = evaluateEase(stroke, scaled - static_cast<float>(index));
    return index % 2 == 0 ? shaped : 1.0f - shaped;
}

// A new curve needs a row here as well as a case in evaluateEase; without the row its name reads
// as OutQuad. Keep the array size equal to the number of rows.
constexpr std::array<std::pair<std::string_view, Ease>, 35> kEaseNames{{
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
    {"Flash", Ease::Flash},
    {"InFlash", Ease::InFlash},
    {"OutFlash", Ease::OutFlash},
    {"InOutFlash", Ease::InOutFlash},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

float evaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    t = clamp01(t);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::InQuad:
        return inPower(t, 2);
    case Ease::OutQuad:
        return outPower(t, 2);
    case Ease::InOutQuad:
        return inOutPower(t, 2);
    case Ease::InCubic:
        return inPower(t, 3);
    case Ease::OutCubic:
        return outPower(t, 3);
    case Ease::InOutCubic:
        return inOutPower(t, 3);
    case Ease::InQuart:
        return inPower(t, 4);
    case Ease::OutQuart:
        return outPower(t, 4);
    case Ease::InOutQuart:
        return inOutPower(t, 4);
    case Ease::InQuint:
        return inPower(t, 5);
    case Ease::OutQuint:
        return outPower(t, 5);
    case Ease::InOutQuint:
        return inOutPower(t, 5);
    case Ease::InExpo:
        return inExpo(t);
    case Ease::OutExpo:
        return outExpo(t);
    case Ease::InOutExpo:
        return inOutExpo(t);
    case Ease::InCirc:
        return inCirc(t);
    case Ease::OutCirc:
        return outCirc(t);
    case Ease::InOutCirc:
        return inOutCirc(t);
    case Ease::InElastic:
        return inElastic(t, overshootOrAmplitude, period);
    case Ease::OutElastic:
        return outElastic(t, overshootOrAmplitude, period);
    case Ease::InOutElastic:
        return inOutElastic(t, overshootOrAmplitude, period);
    case Ease::InBack:
        return inBack(t, overshootOrAmplitude);
    case Ease::OutBack:
        return outBack(t, overshootOrAmplitude);
    case Ease::InOutBack:
        return inOutBack(t, overshootOrAmplitude);
    case Ease::InBounce:
        return inBounce(t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return inOutBounce(t);
    case Ease::Flash:
        return flash(t, period, Ease::Linear);
    case Ease::InFlash:
        return flash(t, period, Ease::InQuad);
    case Ease::OutFlash:
        return flash(t, period, Ease::OutQuad);
    case Ease::InOutFlash:
        return flash(t, period, Ease::InOutQuad);
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case. Only a
    // value outside the enum gets here, and it eases linearly.
    return t;
}

Ease easeFromName(std::string_view name) {
    for (const auto& [spelling, ease] : kEaseNames) {
        if (equalsIgnoringCase(spelling, name)) {
            return ease;
        }
    }
    return Ease::OutQuad;
}

} // namespace lf
