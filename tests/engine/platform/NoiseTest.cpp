/*
 * Samples the noise on grids of points and checks its range, repeatability and smoothness, without
 * tying the test to exact values between whole coordinates.
 */
#include "engine/platform/Noise.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(NoiseTest, StaysInUnitRangeIsHalfOnLatticeAndRepeatsExactly) {
    float lowest = 1.0f;
    float highest = 0.0f;
    // Steps of 0.37 and 0.41 visit many different offsets within a cell. Whole steps would give
    // 0.5 at each point and hide any variation.
    for (float x = -40.0f; x < 40.0f; x += 0.37f) {
        for (float y = -40.0f; y < 40.0f; y += 0.41f) {
            const float n = Noise::perlin(x, y);
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            ASSERT_EQ(Noise::perlin(x, y), n);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
    }
    // It must actually vary, not sit at 0.5.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);

    for (int x = -5; x <= 5; ++x) {
        for (int y = -5; y <= 5; ++y) {
            EXPECT_NEAR(Noise::perlin(static_cast<float>(x), static_cast<float>(y)), 0.5f, 1e-6f);
        }
    }
    // Coordinates that are not finite belong to no cell, so the middle value comes back instead of
    // a NaN.
    EXPECT_EQ(Noise::perlin(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
    EXPECT_EQ(Noise::perlin(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
}

TEST(NoiseTest, IsContinuousAcrossCellBordersAndNegativeCoordinates) {
    constexpr float kStep = 1e-3f;
    for (float x = -3.0f; x < 3.0f; x += kStep * 7.0f) {
        // With 1 - kStep / 2 the step in y crosses a border, from 0.9995 to 1.0005. A jump there
        // would break the limit of 0.01.
        for (float y : {-2.0f, -0.5f, 0.0f, 1.0f - kStep / 2, 2.3f}) {
            const float here = Noise::perlin(x, y);
            ASSERT_LT(std::abs(Noise::perlin(x + kStep, y) - here), 0.01f) << x << ", " << y;
            ASSERT_LT(std::abs(Noise::perlin(x, y + kStep) - here), 0.01f) << x << ", " << y;
        }
    }
}

} // namespace
} // namespace lf
