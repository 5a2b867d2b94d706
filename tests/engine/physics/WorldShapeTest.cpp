/*
 * Checks the overlap test between world-space boxes and spheres on hand-placed pairs. Each case is
 * asked in both directions, because the answer must not depend on which shape comes first.
 */
#include "engine/physics/WorldShape.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace lf {
namespace {

struct OverlapCase {
    const char* name;
    WorldShape a;
    WorldShape b;
    bool overlaps;
};

class WorldShapeOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(WorldShapeOverlap, IsSymmetricAndExact) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlaps);
    EXPECT_EQ(c.b.overlaps(c.a), c.overlaps);
}

const Vec3 kHalf{0.5f, 0.5f, 0.5f};
// Comparisons with NaN are false, so an overlap has to be shown by comparisons that hold. Logic
// that merely looks for a gap would find none and report a touch.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Shapes, WorldShapeOverlap,
    testing::Values(OverlapCase{"BoxesApartOnOneAxisOnly", WorldShape::box({0, 0, 0}, kHalf),
                                WorldShape::box({0, 1.01f, 0}, kHalf), false},
                    OverlapCase{"BoxesTouchingFaces", WorldShape::box({0, 0, 0}, kHalf),
                                WorldShape::box({1, 0, 0}, kHalf), true},
                    OverlapCase{"BoxInsideBox", WorldShape::box({0, 0, 0}, {5, 5, 5}),
                                WorldShape::box({1, 1, 1}, kHalf), true},
                    OverlapCase{"SpheresApart", WorldShape::sphere({0, 0, 0}, 1),
                                WorldShape::sphere({2.01f, 0, 0}, 1), false},
                    OverlapCase{"SpheresOverlapping", WorldShape::sphere({0, 0, 0}, 1),
                                WorldShape::sphere({1.5f, 1, 0}, 1), true},
                    // The bounds overlap here, the shapes do not.
                    OverlapCase{"SphereNearBoxCorner", WorldShape::box({0, 0, 0}, kHalf),
                                WorldShape::sphere({0.9f, 0, 0.9f}, 0.5f), false},
                    OverlapCase{"SphereOnBoxFace", WorldShape::box({0, 0, 0}, kHalf),
                                WorldShape::sphere({0.9f, 0, 0.2f}, 0.5f), true},
                    OverlapCase{"SphereInsideBox", WorldShape::box({0, 0, 0}, {4, 4, 4}),
                                WorldShape::sphere({1, 1, 1}, 0.1f), true},
                    OverlapCase{"NonFiniteTouchesNothing", WorldShape::box({kNan, 0, 0}, kHalf),
                                WorldShape::box({0, 0, 0}, {1e30f, 1e30f, 1e30f}), false}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

} // namespace
} // namespace lf
