/*
 * Checks the rank rules as plain arithmetic, then as values kept in a preference store. A smaller
 * number is a better rank, so a win subtracts from the rank and a loss adds to it, with 1 as the
 * best. Whether a gift row exists depends on the ladder's switch and interval, and whether it can
 * still be claimed depends on the last rewarded rank. The stored rank, last reward and reward
 * counter are what carry over between visits.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/rank/RankLadder.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

// The ladder alone: its arithmetic and a preference store, no rows and no widgets.
TEST(RankLadderTest, AWinClimbsItsChangeButNeverPastFirstPlaceAndALossDrops) {
    // The target is the rank minus the change, held at 1: 150 - 159 would be -9 and becomes 1,
    // while 1 - (-120) gives 121.
    struct Case {
        int32_t rank, change, target;
    } cases[] = {
        {20000, 120, 19880}, {20000, 0, 20000}, {150, 159, 1},
        {1, 100, 1},         {1, -120, 121},    {19880, -100, 19980},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RankLadder::target(c.rank, c.change), c.target) << c.rank << " by " << c.change;
    }
}

TEST(RankLadderTest, ARunChangesTheRankByOneHundredToOneHundredAndFiftyNinePlaces) {
    // The fixed seed repeats the same draws on each run. With 2000 draws over 60 values, each
    // comes up about 33 times on average.
    Random random(3);
    std::set<int32_t> wins;
    std::set<int32_t> losses;
    for (int i = 0; i < 2000; ++i) {
        int32_t win = RankLadder::drawWinChange(random);
        int32_t loss = RankLadder::drawLossChange(random);
        ASSERT_GE(win, 100);
        ASSERT_LE(win, 159);
        ASSERT_LE(-loss, 159);
        ASSERT_GE(-loss, 100);
        wins.insert(win);
        losses.insert(loss);
    }
    EXPECT_EQ(wins.size(), 60u) << "every change from 100 to 159 comes up";
    EXPECT_EQ(losses.size(), 60u) << "every change from -100 to -159 comes up";
}

TEST(RankLadderTest, TheShownRankCountsToTheNewOneInTenSeconds) {
    EXPECT_EQ(RankLadder::counted(20000, 19880, 0), 20000);
    // Half of the ten seconds has passed, so half of the 120 places are gone: 20000 - 60.
    EXPECT_EQ(RankLadder::counted(20000, 19880, 5), 19940);
    EXPECT_EQ(RankLadder::counted(20000, 19880, 10), 19880);
    EXPECT_EQ(RankLadder::counted(20000, 19880, 60), 19880);
}

TEST(RankLadderTest, GiftRowsStandAtTheIntervalsAndOnlyThoseAboveAndNotYetRewardedCanBeClaimed) {
    RankLadder ladder{true, 200, 19700};
    EXPECT_TRUE(ladder.giftAboveRival(19600));
    EXPECT_FALSE(ladder.giftAboveRival(19601));
    EXPECT_FALSE(ladder.giftAboveRival(20000)) << "no gift above the player at the starting rank";
    EXPECT_TRUE(ladder.giftBelowRival(20000));
    EXPECT_FALSE(ladder.giftBelowRival(20200));
    EXPECT_TRUE(ladder.giftBesidePlayer(19800));
    EXPECT_FALSE(ladder.giftBesidePlayer(20000));
    // A claim needs a rank better than the last rewarded 19700 and a row above the player, which
    // the second argument tells.
    EXPECT_TRUE(ladder.unclaimed(19600, true));
    EXPECT_FALSE(ladder.unclaimed(19800, true)) << "at or past the last rewarded rank it was claimed";
    EXPECT_FALSE(ladder.unclaimed(19600, false)) << "a gift below the player is behind it";

    // 19600 divides evenly by -5, so a test for multiples would accept it; the interval's sign has
    // to rule it out.
    for (RankLadder off :
         {RankLadder{false, 200, 19700}, RankLadder{true, 0, 19700}, RankLadder{true, -5, 19700}}) {
        EXPECT_FALSE(off.giftAboveRival(19600) || off.giftBelowRival(19600) || off.giftBesidePlayer(19600));
    }
}

TEST(RankLadderTest, StoredRanksAndTheRewardRotationOutliveTheScreen) {
    auto dir = test::freshTempDir();
    Log log;
    DataFolder folder(dir);
    PrefsStore prefs(folder, log);

    RankLadder ladder;
    EXPECT_EQ(ladder.load(prefs, 20000), 20000);
    EXPECT_EQ(prefs.getInt("PlayerRank"), 20000);
    EXPECT_EQ(ladder.lastRewardedRank, 20000) << "a new player has claimed nothing above";
    RankLadder::storeRank(prefs, -7);
    EXPECT_EQ(ladder.load(prefs, 20000), 1) << "a stored rank above first place reads as first";

    std::vector<RankLadder::Reward> paid;
    for (int gift = 0; gift < 6; ++gift) {
        RankLadder::recordGift(prefs, 19000 - gift);
        // The reward is asked for before the counter advances; the other order would shift the
        // whole list by one.
        paid.push_back(RankLadder::dueReward(prefs));
        RankLadder::advanceRewards(prefs);
    }
    using R = RankLadder::Reward;
    EXPECT_EQ(paid, (std::vector<R>{R::Coins, R::Character, R::Coins, R::Coins, R::Character, R::Coins}));
    EXPECT_EQ(prefs.getInt("lastRewardedRank"), 18995);
    // Zero lies outside the counter's usual 1 to 3. It pays coins, and advancing leads into the
    // rotation at 1.
    prefs.setInt("PlayerRankReward", 0);
    EXPECT_EQ(RankLadder::dueReward(prefs), R::Coins);
    RankLadder::advanceRewards(prefs);
    EXPECT_EQ(prefs.getInt("PlayerRankReward"), 1);
}

} // namespace
} // namespace lf
