/*
 * Samples the easing function at chosen times and compares the results with values worked out from
 * the curve formulas. The tests go from the two ends of each curve, through single points in a
 * table, to the extra arguments that set overshoot, amplitude, period and flash count. The last
 * test covers the lookup from a name to a curve. No state is shared, and the loops put the curve's
 * number or name in the failure message, since one line checks many curves.
 */
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace lf {
namespace {

// Absolute margin for rounding in the powers, roots and sines. The smallest nonzero value expected
// in the table below is 0.03125, far above it.
constexpr float kTolerance = 1e-5f;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on values that run from 0 without gaps and on
    // InOutFlash being the last; a curve placed after that would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(evaluateEase(ease, 0.0f), 0.0f, kTolerance) << "ease " << i;
        EXPECT_NEAR(evaluateEase(ease, 1.0f), 1.0f, kTolerance) << "ease " << i;
    }
}

struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, KnownValues) {
    // Examples of the arithmetic: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, OutQuint at 0.5 is 1
    // - 0.5^5 = 0.96875, InExpo at 0.5 is 2^-5 = 0.03125. The four OutBounce times fall one into
    // each of its four arcs; the first gives 7.5625 * 0.2^2 = 0.3025. InBounce at 0.5 is 1 -
    // 0.765625.
    const EaseSample samples[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::OutBounce, 0.2f, 0.3025f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.9f, 0.988125f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        // Out is the mirror of In for every family.
        {Ease::OutBack, 0.3f, 1.0f - evaluateEase(Ease::InBack, 0.7f)},
        {Ease::OutElastic, 0.3f, 1.0f - evaluateEase(Ease::InElastic, 0.7f)},
    };
    for (const auto& s : samples)
        EXPECT_NEAR(evaluateEase(s.ease, s.t), s.expected, kTolerance) << "ease " << static_cast<int>(s.ease);
}

TEST(EaseTest, BackAndElasticOvershootByTheirParameters) {
    float lowest = 0;
    float highest = 0;
    // Repeated adding of 0.01 drifts a little, so t may not land on 1 exactly. That does no harm,
    // because both extremes lie well inside the range.
    for (float t = 0; t <= 1.0f; t += 0.01f) {
        lowest = std::min(lowest, evaluateEase(Ease::InBack, t));
        highest = std::max(highest, evaluateEase(Ease::OutElastic, t));
    }
    // The usual overshoot of 1.70158 dips about 10% below the start.
    EXPECT_NEAR(lowest, -0.1f, 0.005f);
    EXPECT_GT(highest, 1.0f);
    // A larger overshoot dips deeper: at 0.3, s = 3 gives 0.09 * (4 * 0.3 - 3) = -0.162, against
    // about -0.080 for the usual value.
    EXPECT_LT(evaluateEase(Ease::InBack, 0.3f, 3.0f), evaluateEase(Ease::InBack, 0.3f));
    // With amplitude 1 the wave crosses the end value at three quarters of a period.
    EXPECT_NEAR(evaluateEase(Ease::OutElastic, 0.45f, 1.0f, 0.6f), 1.0f, kTolerance);
    // Without a period argument the same time is a crest. The expected value fits a period of 0.3:
    // (0.45 - 0.075) / 0.3 = 1.25 turns, where the sine is 1, and the decay is 2^(-10 * 0.45).
    EXPECT_NEAR(evaluateEase(Ease::OutElastic, 0.45f, 1.0f), 1.0f + std::pow(2.0f, -4.5f), kTolerance);
}

TEST(EaseTest, FlashCountComesFromPeriod) {
    EXPECT_NEAR(evaluateEase(Ease::Flash, 0.25f), 0.25f, kTolerance); // one flash is linear
    // The last argument is the number of strokes between 0 and 1, alternately up and down. With
    // two, the peak is at 0.5 and 0.75 is half way down; with three, the low point is at 2/3 and
    // the last stroke climbs to 1.
    EXPECT_NEAR(evaluateEase(Ease::Flash, 0.5f, 0, 2), 1.0f, kTolerance);
    EXPECT_NEAR(evaluateEase(Ease::Flash, 0.75f, 0, 2), 0.5f, kTolerance);
    EXPECT_NEAR(evaluateEase(Ease::Flash, 1.0f, 0, 2), 0.0f, kTolerance); // even counts end dark
    EXPECT_NEAR(evaluateEase(Ease::Flash, 2.0f / 3.0f, 0, 3), 0.0f, kTolerance);
    EXPECT_NEAR(evaluateEase(Ease::Flash, 1.0f, 0, 3), 1.0f, kTolerance);
    // The In/Out variants shape each stroke, so the peaks stay where plain Flash has them.
    EXPECT_NEAR(evaluateEase(Ease::InFlash, 0.25f, 0, 2), 0.25f, kTolerance);
    // Half way down the second stroke an out-quad shape has covered 0.75 of the fall, which leaves
    // 0.25. InFlash above is half way up the first stroke, where 0.5 squared is 0.25.
    EXPECT_NEAR(evaluateEase(Ease::OutFlash, 0.75f, 0, 2), 0.25f, kTolerance);
    EXPECT_NEAR(evaluateEase(Ease::InOutFlash, 0.5f, 0, 2), 1.0f, kTolerance);
}

TEST(EaseTest, NamesMapToCurves) {
    // Case does not matter, as "outbounce" shows. A name that matches no curve gives OutQuad, and
    // a mere beginning such as "InOut" is not completed to a longer name.
    const std::pair<std::string_view, Ease> names[] = {
        {"Linear", Ease::Linear},       {"InOutSine", Ease::InOutSine},
        {"OutBack", Ease::OutBack},     {"InOutFlash", Ease::InOutFlash},
        {"outbounce", Ease::OutBounce}, {"InElastic", Ease::InElastic},
        {"Wobble", Ease::OutQuad},      {"", Ease::OutQuad},
        {"InOut", Ease::OutQuad},
    };
    for (const auto& [name, ease] : names)
        EXPECT_EQ(easeFromName(name), ease) << name;
}

} // namespace
} // namespace lf
