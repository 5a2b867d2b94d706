/*
 * Checks the random generator with fixed seeds, so that a failing run can be repeated. Integer
 * ranges leave out their second bound unless both are equal, float ranges include both ends, and
 * both kinds take their bounds in either order. Forced values are handed out before generated ones
 * and do not advance the generator, which is shown by comparing it with a second one of the same
 * seed.
 */
#include "engine/platform/Random.hpp"

#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace lf {
namespace {

constexpr int kDraws = 4000;

struct IntRangeCase {
    int a, b;
    int lowest, highest; // the results that must and may come out
};

class RandomIntRangeTest : public testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideAndReachesBothEnds) {
    const auto c = GetParam();
    Random random(42);
    int seenLowest = INT_MAX;
    int seenHighest = INT_MIN;
    for (int i = 0; i < kDraws; ++i) {
        const int x = random.range(c.a, c.b);
        ASSERT_GE(x, c.lowest) << "range(" << c.a << ", " << c.b << ")";
        ASSERT_LE(x, c.highest) << "range(" << c.a << ", " << c.b << ")";
        seenLowest = std::min(seenLowest, x);
        seenHighest = std::max(seenHighest, x);
    }
    // Ends of huge ranges are too unlikely to show up, but every small range must be covered.
    if (static_cast<int64_t>(c.highest) - c.lowest < 200) {
        // The widest small range, -159 to -100, has 60 values, so 4000 draws practically cannot
        // miss an end.
        EXPECT_EQ(seenLowest, c.lowest);
        EXPECT_EQ(seenHighest, c.highest);
    }
}

// It is the second argument that is left out, not the larger one: range(10, 0) gives 1 to 10, and
// range(4, 3) can only give 4. The rows with INT_MIN and INT_MAX span more than an int can hold,
// so they catch arithmetic that overflows when it takes the difference of the bounds.
INSTANTIATE_TEST_SUITE_P(Bounds, RandomIntRangeTest,
                         testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{-3, 3, -3, 2},
                                         IntRangeCase{3, 4, 3, 3}, IntRangeCase{4, 3, 4, 4},
                                         IntRangeCase{-100, -160, -159, -100}, IntRangeCase{10, 0, 1, 10},
                                         IntRangeCase{7, 7, 7, 7}, IntRangeCase{-5, -5, -5, -5},
                                         IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                         IntRangeCase{INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX}));

// Mixes integer, float and vector draws, so two generators give equal lists only if each kind of
// call advances them alike.
std::vector<float> drawMixed(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.value());
        out.push_back(random.onUnitSphere().x);
    }
    return out;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    Random first(7);
    Random second(7);
    Random other(8);
    const auto sequence = drawMixed(first);
    EXPECT_EQ(drawMixed(second), sequence);
    EXPECT_NE(drawMixed(other), sequence);

    // By now this generator has drawn a full sequence, so reseed() has to discard that progress
    // and return to the starting state.
    first.reseed(7);
    EXPECT_EQ(drawMixed(first), sequence);
}

TEST(RandomTest, ForcedValuesComeFirstAndLeaveTheSequenceAlone) {
    Random forced(99);
    Random plain(99);
    forced.forceInts({500, -1});
    forced.forceFloats({0.25f, 7.5f});

    // Forced values come back unchanged, without being clamped: neither 500 nor -1 could come from
    // range(0, 10).
    EXPECT_EQ(forced.range(0, 10), 500);
    EXPECT_EQ(forced.range(0, 10), -1);
    // value() and the float range() take from the same forced floats, in the order given.
    EXPECT_EQ(forced.value(), 0.25f);
    EXPECT_EQ(forced.range(0.0f, 1.0f), 7.5f);

    // Nothing has been drawn from plain yet, so equal lists prove that the four forced calls used
    // up no generated numbers.
    EXPECT_EQ(drawMixed(forced), drawMixed(plain));
}

TEST(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
    Random random(5);
    // Only two floats lie in this range, so an exclusive upper end would never give the second.
    const float low = 1.0f;
    const float high = std::nextafter(1.0f, 2.0f);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < kDraws; ++i) {
        const float forward = random.range(low, high);
        const float backward = random.range(high, low);
        for (float x : {forward, backward}) {
            ASSERT_TRUE(x == low || x == high) << x;
            sawLow |= x == low;
            sawHigh |= x == high;
        }
        const float wide = random.range(3.0f, -2.0f);
        ASSERT_GE(wide, -2.0f);
        ASSERT_LE(wide, 3.0f);
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, OnUnitSphereGivesUnitVectorsInEveryDirection) {
    Random random(11);
    bool octants[8] = {};
    Vec3 sum;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 v = random.onUnitSphere();
        ASSERT_NEAR(v.length(), 1.0f, 1e-5f);
        // Each comparison gives 0 or 1, and << binds tighter than |, so the index runs from 0 to
        // 7. For example, positive x and z with negative y give 1 + 4 = 5.
        octants[(v.x > 0) | (v.y > 0) << 1 | (v.z > 0) << 2] = true;
        sum += v;
    }
    for (bool hit : octants) {
        EXPECT_TRUE(hit);
    }
    // A uniform spread averages out near the centre.
    EXPECT_LT((sum / static_cast<float>(kDraws)).length(), 0.1f);
}

} // namespace
} // namespace lf
