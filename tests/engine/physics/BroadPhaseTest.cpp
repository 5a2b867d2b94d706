/*
 * Compares the grid-based search for overlapping shapes with a plain check of every pair, which is
 * slow but easy to trust. Random layouts from fixed seeds go through both, and the results must be
 * equal. Pairs are compared after sorting, while query results must already be in index order. One
 * test keeps a single grid through many rounds of changes, since stale cells would show up only
 * there.
 */
#include "engine/physics/BroadPhase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace lf {
namespace {

using Items = std::vector<BroadPhase::Item>;
using Pairs = std::vector<BroadPhase::Pair>;

// Tests each pair once with a < b, so the result is already in the order that sorted() produces
// and just the grid's answer needs sorting.
Pairs bruteForce(const Items& items) {
    Pairs out;
    for (uint32_t a = 0; a < items.size(); ++a) {
        for (uint32_t b = a + 1; b < items.size(); ++b) {
            const auto& x = items[a];
            const auto& y = items[b];
            // A null group means no group, so two shapes without one may still pair.
            bool sameGroup = x.group && x.group == y.group;
            bool finite = x.shape.isFinite() && y.shape.isFinite(); // the others take part in nothing
            // At least one of the two must be a trigger; two plain shapes that overlap are not
            // reported.
            if ((x.isTrigger || y.isTrigger) && !sameGroup && finite && x.shape.overlaps(y.shape)) {
                out.push_back({a, b});
            }
        }
    }
    return out;
}

// Orders the list but leaves each pair as it is, so a pair reported as (b, a) or reported twice
// still makes the comparison fail.
Pairs sorted(Pairs pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& p, const auto& q) { return std::tie(p.a, p.b) < std::tie(q.a, q.b); });
    return pairs;
}

// Shapes spread like the game's lane: narrow in x, long in z, a few tall ones.
Items lane(int count, std::mt19937& rng, float spreadX, float spreadZ, float offset = 0) {
    std::uniform_real_distribution<float> x(-spreadX, spreadX), z(0, spreadZ), y(0, 2), size(0.1f, 2.0f),
        chance(0, 1);
    Items items;
    for (int i = 0; i < count; ++i) {
        Vec3 center{offset + x(rng), y(rng), offset + z(rng)};
        // About half are spheres with a radius of 0.05 to 1, the others boxes with half sizes in
        // the same range, so no shape is more than 2 wide along an axis.
        WorldShape shape = chance(rng) < 0.5f
                               ? WorldShape::sphere(center, size(rng) * 0.5f)
                               : WorldShape::box(center, Vec3{size(rng), size(rng), size(rng)} * 0.5f);
        items.push_back({shape, chance(rng) < 0.3f, nullptr});
    }
    return items;
}

struct Scenario {
    const char* name;
    // A plain function pointer, so the lambdas in the table below must not capture anything.
    Items (*make)(std::mt19937&);
};

class BroadPhaseMatchesBruteForce : public testing::TestWithParam<Scenario> {};

TEST_P(BroadPhaseMatchesBruteForce, FindsEveryPairOnce) {
    std::mt19937 rng(1234);
    Items items = GetParam().make(rng);
    Pairs expected = bruteForce(items);
    BroadPhase broadPhase;
    Pairs found;
    broadPhase.findPairs(items, found);
    EXPECT_EQ(sorted(found), expected);
    // Two empty lists would be equal as well, so a layout without contacts would prove nothing.
    EXPECT_FALSE(expected.empty()) << "the scenario should produce some contacts";
}

TEST_P(BroadPhaseMatchesBruteForce, QueriesFindEveryOverlapInOrder) {
    std::mt19937 rng(4321);
    Items items = GetParam().make(rng);
    std::vector<WorldShape> probes;
    std::uniform_int_distribution<size_t> pick(0, items.size() - 1);
    std::uniform_real_distribution<float> radius(0.05f, 3.0f), jitter(-1, 1);
    for (int i = 0; i < 200; ++i) {
        // Placed within 1 of a random item's centre along each axis, so that many probes hit
        // something instead of falling into empty space.
        Vec3 near = items[pick(rng)].shape.center + Vec3{jitter(rng), jitter(rng), jitter(rng)};
        probes.push_back(WorldShape::sphere(near, radius(rng)));
    }
    probes.push_back(WorldShape::sphere({0, 0, 0}, 500));      // wider than the grid allows
    probes.push_back(WorldShape::box({0, 1, 100}, {6, 2, 0})); // flat, touching by its faces
    // A probe that is not finite must find nothing and must not upset the search.
    probes.push_back(WorldShape::sphere({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1));

    BroadPhase broadPhase;
    broadPhase.build(items);
    std::vector<uint32_t> found;
    size_t hits = 0;
    for (const WorldShape& probe : probes) {
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < items.size(); ++i) {
            if (probe.isFinite() && items[i].shape.isFinite() && items[i].shape.overlaps(probe)) {
                expected.push_back(i);
            }
        }
        // Needs the grid built from these same items. The vector is reused from probe to probe, so
        // query() has to replace its contents.
        broadPhase.query(probe, items, found);
        ASSERT_EQ(found, expected) << "probe at " << probe.center.x << ", " << probe.center.z;
        hits += found.size();
    }
    // There are 203 probes, so this asks for more than one hit per probe on average.
    EXPECT_GT(hits, probes.size()) << "the probes should find something";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BroadPhaseMatchesBruteForce,
    testing::Values(
        Scenario{"Lane", [](std::mt19937& rng) { return lane(3000, rng, 4, 600); }},
        Scenario{"Crowded", [](std::mt19937& rng) { return lane(400, rng, 1, 2); }},
        Scenario{"FarFromOrigin", [](std::mt19937& rng) { return lane(1000, rng, 4, 300, -1e5f); }},
        Scenario{"WithGiantsAndOddShapes",
                 [](std::mt19937& rng) {
                     Items items = lane(2000, rng, 4, 400);
                     // A ground trigger under the whole lane and a wall across it.
                     items.push_back({WorldShape::box({0, 0, 200}, {5, 0.1f, 210}), true, nullptr});
                     items.push_back({WorldShape::box({0, 1, 100}, {50, 1, 0.5f}), false, nullptr});
                     // A box without any size is still a trigger and can lie inside other shapes.
                     items.push_back({WorldShape::box({0, 1, 100}, {0, 0, 0}), true, nullptr});
                     float nan = std::numeric_limits<float>::quiet_NaN();
                     items.push_back({WorldShape::sphere({nan, 0, 0}, 1), true, nullptr});
                     // The radius is a valid finite float, so this shape takes part, unlike the
                     // one before it, and it reaches over the whole layout.
                     items.push_back({WorldShape::sphere({0, 0, 50}, 1e30f), true, nullptr});
                     return items;
                 }},
        Scenario{"GroupsNeverPairWithThemselves",
                 [](std::mt19937& rng) {
                     Items items = lane(600, rng, 2, 20);
                     // Just the three addresses matter, as group identities. They are static
                     // because the items keep pointing at them after the lambda has returned.
                     static const int groups[3] = {};
                     for (size_t i = 0; i < items.size(); ++i) {
                         // Items 0, 3, 6 and so on share a group, so they may pair with the other
                         // two thirds but not among themselves.
                         items[i].group = &groups[i % 3];
                     }
                     return items;
                 }}),
    [](const testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// The grid is kept between calls: whatever changes from one call to the next (moves within and
// across cells, growing past the grid and back, turning non-finite, becoming a trigger or ceasing
// to be one, the list shrinking, growing or reordering as the world's swap-removal does), both answers must
// be those of a grid made afresh.
TEST(BroadPhase, KeptGridFollowsEveryChangeBetweenCalls) {
    std::mt19937 rng(2024);
    Items items = lane(400, rng, 4, 60);
    std::uniform_real_distribution<float> chance(0, 1), step(-0.6f, 0.6f);
    BroadPhase kept;
    Pairs found;
    std::vector<uint32_t> hits, expectedHits;
    float nan = std::numeric_limits<float>::quiet_NaN();
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        for (auto& item : items) {
            // One roll picks at most one change per item: 30% move, 1% grow, 1% shrink, 1% switch
            // between finite and not, 3% flip the trigger flag, and the remaining 64% stay as they
            // are.
            float roll = chance(rng);
            if (roll < 0.3f) {
                item.shape.center += Vec3{step(rng), 0, step(rng)};
            } else if (roll < 0.31f) {
                item.shape = WorldShape::sphere(item.shape.center, 40); // past the grid
            } else if (roll < 0.32f) {
                item.shape = WorldShape::sphere(item.shape.center, 0.3f); // and back
            } else if (roll < 0.33f) {
                // A NaN is not equal to itself, so the comparison tells the two states apart: a
                // finite x becomes NaN, and a NaN becomes 0.
                item.shape.center.x = item.shape.center.x == item.shape.center.x ? nan : 0;
            } else if (roll < 0.36f) {
                item.isTrigger = !item.isTrigger; // in place: its cells count triggers
            }
        }
        if (round % 5 == 1) {
            // The last item moves into the freed slot and so changes its index. The list stays far
            // longer than 60 items, so round is a valid position.
            std::swap(items[round], items.back()); // a removal from the middle
            items.pop_back();
        }
        if (round % 7 == 2) {
            Items more = lane(round * 4, rng, 4, 60);
            items.insert(items.end(), more.begin(), more.end());
        }
        if (round == 30) {
            // Up to here 320 items were added to the first 400 and 6 removed, so 714 shrink to
            // 238.
            items.resize(items.size() / 3); // far fewer: the cells are chosen anew
        }
        // Also brings the kept grid up to date for the queries below, which run without a build()
        // of their own.
        kept.findPairs(items, found);
        ASSERT_EQ(sorted(found), bruteForce(items));
        for (int probe = 0; probe < 20; ++probe) {
            // The centre lies within 3.6 of the middle in x and between 0 and 60 in z, the area
            // where the items are created.
            WorldShape p = WorldShape::sphere({step(rng) * 6, 0, chance(rng) * 60}, 1.5f);
            expectedHits.clear();
            for (uint32_t i = 0; i < items.size(); ++i) {
                if (items[i].shape.isFinite() && items[i].shape.overlaps(p)) {
                    expectedHits.push_back(i);
                }
            }
            kept.query(p, items, hits);
            ASSERT_EQ(hits, expectedHits);
        }
    }
}

TEST(BroadPhase, CellsFollowTheTypicalShapeNotTheGiants) {
    std::mt19937 rng(7);
    Items items = lane(500, rng, 4, 100);
    // A single box 2000 wide among 500 shapes at most 2 wide. If it set the cell size, nearly
    // everything would share one cell and the search would fall back to comparing all pairs.
    items.push_back({WorldShape::box({0, 0, 0}, {1000, 1, 1000}), true, nullptr});
    BroadPhase broadPhase;
    Pairs found;
    broadPhase.findPairs(items, found);
    EXPECT_LT(broadPhase.cellSize(), 5.0f);
}

} // namespace
} // namespace lf
