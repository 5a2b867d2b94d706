/*
 * Plays whole visits to the rank screen and checks when a gift is paid, which one it is and what
 * the visit leaves in the preferences. A test prepares the preferences, calls start() and
 * endRun(), and lets runVisit step the engine until the screen is no longer busy. The stored
 * reward counter chooses between coins and a character, and the last rewarded rank keeps a gift
 * from being paid again. The closing test goes on to the next match from there.
 */
#include <optional>

#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/rank/PlayerRankInfo.hpp"
#include "game/rank/RankSceneFixture.hpp"
#include "game/rank/RankUIManager.hpp"

namespace lf {
namespace {

class RankReward : public test::RankSceneFixture {
protected:
    // A visit from 19830 by +120 passes the gift row of 19800.
    static constexpr int kFrom = 19830;
    // 19830 - 120, so it holds just for tests that pass a change of 120 to endRun().
    static constexpr int kTo = 19710;

    // Game times at which the popup and the buttons were first seen active. An empty value means
    // they did not appear during the visit.
    struct Timeline {
        std::optional<double> popupShown;
        std::optional<double> buttonsShown;
        bool popupOpenAtButtons = false;
    };

    // Steps frames until the visit is over and notes the first sighting of each panel, so times
    // are accurate to one frame. The limit of 40 s of game time ends the loop if the screen stays
    // busy, instead of hanging the test run.
    Timeline runVisit(RankUIManager& rank) {
        Timeline t;
        double end = engine->time().time + 40;
        while (rank.busy() && engine->time().time < end) {
            engine->frameHeadless();
            if (!t.popupShown && rank.GiftPanel->activeSelf()) {
                t.popupShown = engine->time().time;
            }
            if (!t.buttonsShown && rank.nextMatchButton.front()->activeSelf()) {
                t.buttonsShown = engine->time().time;
                t.popupOpenAtButtons = rank.GiftPanel->activeSelf();
            }
        }
        return t;
    }
};

TEST_F(RankReward, GiftsRotateCoinsCharacterCoinsThroughTheStoredCounter) {
    struct Case {
        std::optional<int> counter;
        bool character;
        int next;
    };
    // A counter of 2 pays the character and the other values pay coins; a missing counter acts as
    // 1. Afterwards it goes up by one, and a result above 3 becomes 1: 3 and 7 both lead to 1,
    // while -2 leads to -1.
    const Case cases[] = {
        {{}, false, 2}, // a new player's first gift
        {2, true, 3},   // the second
        {3, false, 1},  // the third
        {1, false, 2},  // the fourth starts the rotation again
        {0, false, 1},  {7, false, 1}, {-2, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter ? std::to_string(*c.counter) : "no counter");
        engine->prefs().deleteAll();
        engine->log().clear();
        if (c.counter) {
            engine->prefs().setInt("PlayerRankReward", *c.counter);
        }
        engine->prefs().setInt("PlayerRank", kFrom);
        start();
        RankUIManager& rank = endRun(120);
        Timeline t = runVisit(rank);

        // This has to stop the test on failure, because the next line dereferences both values.
        ASSERT_TRUE(t.popupShown && t.buttonsShown);
        // The buttons follow the popup after 4 s for a character and 5 s for coins. The tolerance
        // allows for times being noted once per frame.
        EXPECT_NEAR(*t.buttonsShown - *t.popupShown, c.character ? 4.0 : 5.0, 0.03);
        EXPECT_FALSE(t.popupOpenAtButtons);
        EXPECT_TRUE(rank.playerInfoPanel->getComponent<PlayerRankInfo>()->GiftIcon->activeSelf());
        EXPECT_TRUE(engine->log().contains("Get gift ..........GiftRow"));
        EXPECT_EQ(engine->log().contains("Rank Reward : Character"), c.character);
        EXPECT_EQ(engine->log().contains("Rank Reward : Coin"), !c.character);
        EXPECT_EQ(rank.RareCharacterRewardParent->activeSelf(), c.character);
        EXPECT_EQ(rank.CoinRewardParent->activeSelf(), !c.character);
        if (!c.character) {
            EXPECT_EQ(rank.coinRewardText->text, "+200");
        }
        EXPECT_EQ(game().coinCount, c.character ? 0 : 200);
        EXPECT_EQ(engine->prefs().getInt("PlayerRankReward"), c.next);
        // Storing 19710 also settles the gift at 19800, since gifts at or past the last rewarded
        // rank count as claimed.
        EXPECT_EQ(engine->prefs().getInt("lastRewardedRank"), kTo) << "the gift is paid at the new rank";
        EXPECT_EQ(rank.lastRewardedRank, kFrom) << "the visit keeps the rank it was laid out with";
    }
}

TEST_F(RankReward, NoGiftWithoutPassingAnUnclaimedGiftRow) {
    struct Case {
        const char* name;
        int from;
        int change;
        std::optional<int> rewarded;
    };
    // The loss goes from 19700 to 19850 and crosses 19800 in the wrong direction. The last win
    // goes from 20000 to 19880 and stops short of 19800.
    const Case cases[] = {
        {"a loss past the gift rank of 19800", 19700, -150, {}},
        {"a win past a gift claimed at 19700", kFrom, 120, 19700},
        {"a win that reaches no gift rank", 20000, 120, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->prefs().deleteAll();
        engine->log().clear();
        engine->prefs().setInt("PlayerRank", c.from);
        if (c.rewarded) {
            engine->prefs().setInt("lastRewardedRank", *c.rewarded);
        }
        start();
        RankUIManager& rank = endRun(c.change);
        Timeline t = runVisit(rank);
        EXPECT_FALSE(t.popupShown);
        EXPECT_TRUE(t.buttonsShown);
        // Without a gift the rotation must not advance, so the counter is not even created.
        EXPECT_FALSE(engine->prefs().hasKey("PlayerRankReward"));
        EXPECT_FALSE(engine->log().contains("Rank Reward : Coin"));
        EXPECT_EQ(game().coinCount, 0);
    }
}

TEST_F(RankReward, TheCoinHookTakesThePayment) {
    engine->prefs().setInt("PlayerRank", kFrom);
    start();
    RankUIManager& rank = *built.levelCompleteRank;
    std::vector<int> paid;
    Vec2 from;
    // Installed before endRun(), so it is in place when the gift is paid. It writes to local
    // variables by reference, and the visit has to finish while they exist.
    rank.payCoinReward = [&](int coins, Vec2 at) {
        paid.push_back(coins);
        from = at;
    };
    endRun(120);
    runVisit(rank);
    EXPECT_EQ(paid, std::vector<int>{200});
    EXPECT_EQ(game().coinCount, 0) << "the hook replaces the direct credit";
    EXPECT_TRUE(from.x > 0 && from.x < 540 && from.y > 0 && from.y < 960) << "coins start on screen";
}

TEST_F(RankReward, ARepeatedChangeAfterAGiftPaysNoSecondGift) {
    engine->prefs().setInt("PlayerRank", kFrom);
    start();
    // 19830 to 19790 passes the gift of 19800; the repeat to 19750 passes none.
    RankUIManager& rank = endRun(40);
    runVisit(rank);
    ASSERT_EQ(game().coinCount, 200);
    // Applies the same change of 40 again, starting from the new rank of 19790 and not from 19830.
    rank.UpdateRank();
    runVisit(rank);
    EXPECT_EQ(engine->prefs().getInt("PlayerRank"), 19750);
    EXPECT_EQ(game().coinCount, 200);
    // The counter moved from its missing state to 2 for the first gift and stays there.
    EXPECT_EQ(engine->prefs().getInt("PlayerRankReward"), 2);
}

TEST_F(RankReward, NextMatchRaisesTheStageOnlyAfterAWin) {
    struct Case {
        int change;
        int stageAfter;
    };
    for (auto [change, stageAfter] : {Case{120, 6}, {-120, 5}}) {
        SCOPED_TRACE(change);
        // Clears the rank and rewards left by the winning case, so both cases start alike.
        engine->prefs().deleteAll();
        engine->prefs().setInt("stageNumber", 5);
        start();
        RankUIManager& rank = endRun(change);
        runVisit(rank);
        Button* next = rank.nextMatchButton.front()->getComponent<Button>();
        EXPECT_TRUE(next->click());
        // If this press counted as well, the stage after a win would be 7 instead of 6.
        next->click();
        EXPECT_EQ(engine->prefs().getInt("stageNumber"), stageAfter) << "a second press does nothing";
        // Read after both presses and before the clock moves: the reload comes within the next 0.6
        // s, and two presses must still cause one build.
        int buildsBefore = builds;
        engine->runGameSeconds(0.6);
        EXPECT_EQ(builds, buildsBefore + 1) << "the restart loads the stage again";
        EXPECT_EQ(game().gameState, GameState::Running);
    }
}

} // namespace
} // namespace lf
