/*
 * Checks the rules for coins, upgrade levels and points on a bare StageEconomy. The fixture gives
 * two of the tracks a price list and registers one listener that appends each change to a vector,
 * so tests can compare both the resulting values and the order of announcements. Starting states
 * are set through values(), which announces nothing, while earn, buy, setLevel and reset are
 * heard. Clearing the vector between steps keeps one step's changes out of the next check.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/StageEconomy.hpp"

namespace lf {
namespace {

using Kind = StageEconomy::Change::Kind;

// The economy alone: no scene, no widgets, no file. Listeners record what they hear.
class StageEconomyTest : public testing::Test {
protected:
    // A list is indexed by the level being left: with {0, 10, 25}, going from level 1 to 2 costs
    // 10. NewHero gets no list on purpose, so that the tests can cover a track without prices.
    StageEconomyTest() {
        economy.prices(UpgradeTrack::EnemyLevel) = {0, 10, 25};
        economy.prices(UpgradeTrack::AttackSpeed) = {60, 200};
        economy.onChange([this](const StageEconomy::Change& c) { heard.push_back(c); });
    }

    std::vector<Kind> kindsHeard() const {
        std::vector<Kind> kinds;
        for (const auto& c : heard) {
            kinds.push_back(c.kind);
        }
        return kinds;
    }

    StageEconomy economy;
    std::vector<StageEconomy::Change> heard;
};

TEST_F(StageEconomyTest, CoinsStayBetweenZeroAndTheLargestInt) {
    struct Case {
        int32_t start, count, expected;
    } cases[] = {
        {4, -10, 0},
        {4, 5, 9},
        {0, 0, 0},
        {std::numeric_limits<int32_t>::max() - 1, 5, std::numeric_limits<int32_t>::max()},
        {7, std::numeric_limits<int32_t>::min(), 0},
    };
    // The sum is clamped at both ends: 4 - 10 gives 0, and the largest int less 1, plus 5, stops
    // at the largest int instead of wrapping. The listener's count equals the number of cases, so
    // it also shows that the direct write to the coins is silent.
    for (const Case& c : cases) {
        economy.values().int_CoinCount = c.start;
        economy.earn(c.count);
        EXPECT_EQ(economy.coins(), c.expected) << c.start << " + " << c.count;
    }
    EXPECT_EQ(heard.size(), std::size(cases)) << "every earning is announced, even of nothing";
}

TEST_F(StageEconomyTest, ATrackChargesTheLevelItLeavesUntilItsListIsUsedUp) {
    EXPECT_EQ(economy.coins(), 3) << "a stage starts with three coins";
    EXPECT_TRUE(economy.canAfford(UpgradeTrack::EnemyLevel)) << "the first level costs 0";

    // The second argument is the level being reached; the charge is the entry for the current one,
    // here 0.
    economy.buy(UpgradeTrack::EnemyLevel, 1);
    EXPECT_EQ(economy.coins(), 3);
    EXPECT_EQ(economy.nextPrice(UpgradeTrack::EnemyLevel), 10);
    EXPECT_FALSE(economy.canAfford(UpgradeTrack::EnemyLevel));

    economy.earn(40);
    economy.buy(UpgradeTrack::EnemyLevel, 2);
    economy.buy(UpgradeTrack::EnemyLevel, 3);
    // 3 + 40 coins less 10 and 25 leaves 8, and the three-entry list is now used up at level 3.
    EXPECT_EQ(economy.coins(), 43 - 10 - 25);
    EXPECT_EQ(economy.level(UpgradeTrack::EnemyLevel), 3);
    EXPECT_EQ(economy.nextPrice(UpgradeTrack::EnemyLevel), std::nullopt);
    economy.earn(1000);
    EXPECT_FALSE(economy.canAfford(UpgradeTrack::EnemyLevel)) << "a used-up track sells nothing";

    // canAfford says no, yet buy still raises the level: the refusal is left to the caller, and
    // without an entry nothing is charged, so 8 + 1000 stays 1008.
    economy.buy(UpgradeTrack::EnemyLevel, 4);
    EXPECT_EQ(economy.coins(), 1008) << "a purchase past the list is free";
    EXPECT_EQ(economy.level(UpgradeTrack::EnemyLevel), 4);
}

TEST_F(StageEconomyTest, APurchaseTrustsItsCallerAndTakesTheCoinsDownToZero) {
    // Leaving level 1 costs 200 while only 3 coins are there. buy doesn't check this, and the
    // balance stops at 0 instead of going to -197.
    economy.values().int_CurrentUpgradeAllAttacksLevel = 1;
    economy.buy(UpgradeTrack::AttackSpeed, 2);
    EXPECT_EQ(economy.coins(), 0);
    EXPECT_EQ(economy.level(UpgradeTrack::AttackSpeed), 2);
    EXPECT_EQ(economy.level(UpgradeTrack::EnemyLevel), 0) << "tracks are apart";
    EXPECT_EQ(economy.level(UpgradeTrack::NewHero), 0);
}

TEST_F(StageEconomyTest, APurchaseAnnouncesTheChargeBeforeTheNewLevel) {
    economy.buy(UpgradeTrack::AttackSpeed, 1);
    // A listener that reacts to Bought can rely on the coins having been charged already.
    ASSERT_EQ(kindsHeard(), (std::vector<Kind>{Kind::Coins, Kind::Bought}));
    EXPECT_EQ(heard[1].track, UpgradeTrack::AttackSpeed);

    heard.clear();
    economy.values().int_CurrentAddHeroesLevel = 5;
    economy.buy(UpgradeTrack::NewHero, 6);
    EXPECT_EQ(kindsHeard(), (std::vector<Kind>{Kind::Bought})) << "no price list, no charge";

    heard.clear();
    economy.values().int_CoinCount = 50;
    economy.setLevel(UpgradeTrack::EnemyLevel, 2);
    EXPECT_EQ(kindsHeard(), (std::vector<Kind>{Kind::LevelSet}));
    EXPECT_EQ(economy.coins(), 50) << "setting a level charges nothing";
}

TEST_F(StageEconomyTest, PointsAddUpPastTheTargetAndAResetStartsAFreshStage) {
    // 4999 is one short of the target; 20 more make 5019, and the excess is kept.
    economy.pointsToClear = 5000;
    economy.addPoints(4999);
    EXPECT_FALSE(economy.stageCleared());
    economy.addPoints(20);
    EXPECT_TRUE(economy.stageCleared());
    EXPECT_EQ(economy.points(), 5019) << "points are not capped";

    economy.earn(100);
    economy.buy(UpgradeTrack::EnemyLevel, 1);
    economy.reset();
    EXPECT_EQ(economy.data(), (DataHolder{3, 0, 0, 0, 0}));
    EXPECT_EQ(economy.pointsToClear, 5000) << "the target is the scene's, not the run's";
    EXPECT_EQ(kindsHeard().back(), Kind::Reset);
}

TEST_F(StageEconomyTest, ARestoredRunIsTakenSilentlyAsItIs) {
    // The fields are, in order, coins, hero level, enemy level, attack level and points. Distinct
    // values make a swapped pair show up in the checks below.
    economy.restore(DataHolder{8, 1, 2, 3, 40});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(economy.coins(), 8);
    EXPECT_EQ(economy.level(UpgradeTrack::NewHero), 1);
    EXPECT_EQ(economy.level(UpgradeTrack::EnemyLevel), 2);
    EXPECT_EQ(economy.level(UpgradeTrack::AttackSpeed), 3);
    EXPECT_EQ(economy.points(), 40);
}

} // namespace
} // namespace lf
