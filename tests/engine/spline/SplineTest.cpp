#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/spline/Spline.hpp"

namespace lf {
namespace {

constexpr float kRadius = 5;

Spline circle(int points) {
    std::vector<Vec3> ring;
    for (int i = 0; i < points; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back({kRadius * std::sin(a), 0, kRadius * std::cos(a)});
    }
    return Spline(ring, true);
}

TEST(Spline, StraightLineIsWalkedEvenlyWhateverThePointSpacing) {
    // Uneven spacing is where a plain Catmull-Rom curve doubles back.
    Spline line({{0, 0, 0}, {0, 0, 1}, {0, 0, 10}});
    EXPECT_NEAR(line.length(), 10, 1e-3);
    EXPECT_NEAR(line.length(0.25, 0.75), 5, 1e-3);
    for (double p : {0.0, 0.05, 0.3, 0.5, 0.77, 1.0}) {
        SCOPED_TRACE(p);
        SplineSample s = line.evaluate(p);
        EXPECT_NEAR(s.position.z, 10 * p, 1e-3);
        EXPECT_NEAR(s.position.x, 0, 1e-4);
        EXPECT_NEAR(s.forward.z, 1, 1e-4);
        EXPECT_NEAR(s.up.y, 1, 1e-4);
        EXPECT_DOUBLE_EQ(s.percent, p);
    }
}

TEST(Spline, ProjectionFindsTheClosestPointWithinTheRange) {
    Spline line({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    struct Case {
        Vec3 position;
        double from, to;
        double expected;
    };
    const Case cases[] = {
        {{3, 2, 4}, 0, 1, 0.4},                              // off to the side
        {{0, 0, 25}, 0, 1, 1.0},                             // past the end
        {{0, 0, -3}, 0, 1, 0.0},                             // before the start
        {{0, 0, 9}, 0, 0.5, 0.5},                            // closest allowed point is the range's end
        {{0, 0, 1}, 0.3, 0.8, 0.3}, {{0, 0, 2}, 2, -1, 0.2}, // a range outside 0..1 is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_NEAR(line.project(c.position, c.from, c.to), c.expected, 1e-4);
    }
}

TEST(Spline, ClosedCircleRoundTrips) {
    Spline ring = circle(12);
    EXPECT_NEAR(ring.length(), 2 * kPi * kRadius, 0.01 * 2 * kPi * kRadius);
    EXPECT_NEAR(distance(ring.evaluate(0).position, ring.evaluate(1).position), 0, 1e-3);
    for (double p : {0.0, 0.1, 0.33, 0.5, 0.62, 0.9}) {
        SCOPED_TRACE(p);
        SplineSample s = ring.evaluate(p);
        EXPECT_NEAR(s.position.length(), kRadius, 0.05);
        EXPECT_NEAR(s.forward.length(), 1, 1e-4);
        EXPECT_NEAR(dot(s.forward, s.position.normalized()), 0, 0.03)
            << "a circle's tangent is square to its radius";
        EXPECT_NEAR(ring.project(s.position), p, 1e-3);
        EXPECT_NEAR(ring.project(s.position * 1.5f), p, 2e-3) << "a point outside lands on the same spot";
    }
    // Clockwise seen from above: the path starts at +z and heads for +x.
    EXPECT_GT(ring.evaluate(0).forward.x, 0.99f);
}

// Legs that run side by side and a loop that passes near its own start (closed).
std::vector<Vec3> windingLoop() {
    return {{0, 0, 0},  {0, 0, 10}, {1, 0, 11}, {2, 0, 10},     {2, 0, 0},
            {3, 0, -1}, {4, 0, 0},  {4, 0, 10}, {0.5f, 0, 0.5f}};
}

TEST(Spline, ProjectionOnAWindingPathFindsTheGloballyClosestPoint) {
    // Legs that run side by side and a loop that passes near its own start: a search that looks
    // only near the likely answer would land on the wrong leg.
    Spline path(windingLoop(), true);
    std::vector<Vec3> dense;
    constexpr int kDense = 20000;
    for (int i = 0; i <= kDense; ++i) {
        dense.push_back(path.evaluate(static_cast<double>(i) / kDense).position);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-2, 6), y(-1, 1), z(-3, 13);
    for (int n = 0; n < 300; ++n) {
        Vec3 p{x(rng), y(rng), z(rng)};
        float closest = std::numeric_limits<float>::max();
        for (Vec3 d : dense) {
            closest = std::min(closest, distance(p, d));
        }
        double found = path.project(p);
        // The projection works on the table's chords, so it may be a little off; the wrong leg is
        // a whole unit off.
        ASSERT_NEAR(distance(p, path.evaluate(found).position), closest, 0.02)
            << "from " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(Spline, ProjectionNearAHintIsTheWholeSearchs) {
    // A walker's projection starts from its last one and looks only at the steps around it; the
    // answer must be the whole search's to the bit, on paths that pass close to themselves too.
    const std::vector<std::vector<Vec3>> paths{
        {{7, 0, 12},
         {7, 0, 22},
         {7, 0, 32},
         {8.1f, 0, 34.5f},
         {9.2f, 0, 32},
         {9.2f, 0, 22},
         {9.2f, 0, 12},
         {8.1f, 0, 9.5f}},
        windingLoop(),
        {{0, 0, 0}, {0, 0, 0.3f}, {0.2f, 0, 0.3f}, {0.2f, 0, 0}},
    };
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> percent(0, 1);
    std::uniform_real_distribution<float> offset(-0.6f, 0.6f);
    for (size_t n = 0; n < paths.size(); ++n) {
        SCOPED_TRACE("path " + std::to_string(n));
        Spline path(paths[n], true);
        for (int k = 0; k < 2000; ++k) {
            double at = percent(rng);
            Vec3 p = path.evaluate(at).position + Vec3{offset(rng), offset(rng) * 0.1f, offset(rng)};
            if (k % 10 == 0) {
                p = p * 3.0f; // far from the path
            }
            double hint = k % 3 == 0 ? percent(rng) : at;
            ASSERT_EQ(path.projectNear(p, hint), path.project(p))
                << "from " << p.x << ", " << p.y << ", " << p.z << " near " << hint;
        }
    }
}

TEST(Spline, DegeneratePathsStayFinite) {
    struct Case {
        std::vector<Vec3> points;
        Vec3 expectedPosition;
    };
    const Case cases[] = {
        {{}, {0, 0, 0}},
        {{{1, 2, 3}}, {1, 2, 3}},
        {{{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        Spline path(c.points);
        EXPECT_EQ(path.length(), 0);
        EXPECT_EQ(path.project({4, 4, 4}), 0);
        SplineSample s = path.evaluate(0.5);
        EXPECT_EQ(s.position, c.expectedPosition);
        EXPECT_NEAR(s.forward.length(), 1, 1e-5);
    }
}

} // namespace
} // namespace lf
