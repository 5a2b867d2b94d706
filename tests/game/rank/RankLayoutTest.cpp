/*
 * Lays out the rank screen for stored ranks and compares its rows, by height and label, with lists
 * written out in full; further tests check what a visit stores and how the change label reads.
 * Preferences are written before start(), scene settings are changed between start() and endRun(),
 * and endRun() returns the screen with its rows in place. That order matters, because a value set
 * after endRun() would come too late for the layout being checked.
 */
#include <optional>

#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/rank/RankSceneFixture.hpp"
#include "game/rank/RankUIManager.hpp"

namespace lf {
namespace {

using RankLayout = test::RankSceneFixture;

// Turns a table of whole-number heights and labels into the row views that a listing is compared
// with. The cast is needed because a braced list refuses the narrowing from int to a floating
// type.
std::vector<test::RowView> rows(std::initializer_list<std::pair<int, const char*>> list) {
    std::vector<test::RowView> out;
    for (auto [height, label] : list) {
        out.push_back({static_cast<float>(height), label});
    }
    return out;
}

TEST_F(RankLayout, RowsAroundTheStoredRankWithTheirGiftRows) {
    struct Case {
        const char* name;
        // Left empty, the key is not written, so the case runs as if the player had no stored
        // value.
        std::optional<int> storedRank;
        std::optional<int> storedRewarded;
        bool gifts;
        int interval;
        // Listed from the best rank down. Heights are relative to the player's row at 0, and one
        // slot is 50 units.
        std::vector<test::RowView> expected;
    };
    // Away from the top of the ladder there are five rivals on each side. A gift row takes a full
    // slot and pushes the rows beyond it outwards: with gifts off #19800 stands at 50 above player
    // 19801, and with the gift between them it stands at 100.
    const Case cases[] = {
        {"new player, gifts on: 20000 is above the gift bound",
         {},
         {},
         true,
         200,
         rows({{250, "#19995"},
               {200, "#19996"},
               {150, "#19997"},
               {100, "#19998"},
               {50, "#19999"},
               {0, "You #20000"},
               {-50, "#20001"},
               {-100, "#20002"},
               {-150, "#20003"},
               {-200, "#20004"},
               {-250, "#20005"}})},
        {"gifts off: ten rivals on consecutive slots",
         19801,
         {},
         false,
         200,
         rows({{250, "#19796"},
               {200, "#19797"},
               {150, "#19798"},
               {100, "#19799"},
               {50, "#19800"},
               {0, "You #19801"},
               {-50, "#19802"},
               {-100, "#19803"},
               {-150, "#19804"},
               {-200, "#19805"},
               {-250, "#19806"}})},
        {"19801: the gift of 19800 takes the slot next to the player",
         19801,
         {},
         true,
         200,
         rows({{300, "#19796"},
               {250, "#19797"},
               {200, "#19798"},
               {150, "#19799"},
               {100, "#19800"},
               {50, "gift"},
               {0, "You #19801"},
               {-50, "#19802"},
               {-100, "#19803"},
               {-150, "#19804"},
               {-200, "#19805"},
               {-250, "#19806"}})},
        {"19801 after a gift paid at 19700: the gift above is claimed", 19801, 19700, true, 200,
         rows({{300, "#19796"},
               {250, "#19797"},
               {200, "#19798"},
               {150, "#19799"},
               {100, "#19800"},
               {50, "claimed"},
               {0, "You #19801"},
               {-50, "#19802"},
               {-100, "#19803"},
               {-150, "#19804"},
               {-200, "#19805"},
               {-250, "#19806"}})},
        {"19800: the player's own claimed gift row sits below",
         19800,
         {},
         true,
         200,
         rows({{250, "#19795"},
               {200, "#19796"},
               {150, "#19797"},
               {100, "#19798"},
               {50, "#19799"},
               {0, "You #19800"},
               {-50, "claimed"},
               {-100, "#19801"},
               {-150, "#19802"},
               {-200, "#19803"},
               {-250, "#19804"},
               {-300, "#19805"}})},
        {"a gift rank below the player puts its gift under its row",
         19795,
         {},
         true,
         200,
         rows({{250, "#19790"},
               {200, "#19791"},
               {150, "#19792"},
               {100, "#19793"},
               {50, "#19794"},
               {0, "You #19795"},
               {-50, "#19796"},
               {-100, "#19797"},
               {-150, "#19798"},
               {-200, "#19799"},
               {-250, "#19800"},
               {-300, "claimed"}})},
        {"an interval of 0 has no gift ranks",
         19800,
         {},
         true,
         0,
         rows({{250, "#19795"},
               {200, "#19796"},
               {150, "#19797"},
               {100, "#19798"},
               {50, "#19799"},
               {0, "You #19800"},
               {-50, "#19801"},
               {-100, "#19802"},
               {-150, "#19803"},
               {-200, "#19804"},
               {-250, "#19805"}})},
        // The board is raised to keep first place on its top slot, so three more rows fill its bottom.
        {"nobody stands above first place",
         3,
         {},
         true,
         200,
         rows({{100, "#1"},
               {50, "#2"},
               {0, "You #3"},
               {-50, "#4"},
               {-100, "#5"},
               {-150, "#6"},
               {-200, "#7"},
               {-250, "#8"},
               {-300, "#9"},
               {-350, "#10"},
               {-400, "#11"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its new rank and last reward behind, and a case with empty fields
        // needs those keys to be absent.
        engine->prefs().deleteAll();
        if (c.storedRank) {
            engine->prefs().setInt("PlayerRank", *c.storedRank);
        }
        if (c.storedRewarded) {
            engine->prefs().setInt("lastRewardedRank", *c.storedRewarded);
        }
        start();
        // Both settings decide which gift rows exist, so they must be in place before endRun()
        // lays out the board.
        built.levelCompleteRank->giftedLeaderboard = c.gifts;
        built.levelCompleteRank->GiftInterval = c.interval;
        // The win of 120 does not show in the expected rows: they stand around the rank held
        // before the run, so a player stored at 19801 is still listed as #19801.
        RankUIManager& rank = endRun(120);
        auto laidOut = test::listing(rank);
        EXPECT_EQ(test::describe(laidOut), test::describe(c.expected));
        EXPECT_EQ(rank.upperRows().size() + rank.lowerRows().size(), rank.rows().size())
            << "every row is above or below the player's slot";
    }
}

// The starting rank is stored both as the player's rank and as the last rewarded rank, so a new
// player has no gift behind them left to claim. A last reward that is already stored is not
// overwritten.
TEST_F(RankLayout, FirstVisitStoresTheStartingRankTwice) {
    struct Case {
        const char* name;
        std::optional<int> sceneRank;
        std::optional<int> storedRank;
        std::optional<int> storedRewarded;
        // The rank the screen shows at first, before the run's change is applied.
        int expectedRank;
        int expectedRewarded;
    };
    const Case cases[] = {
        {"nothing stored: the scene's starting rank", {}, {}, {}, 20000, 20000},
        {"a scene that starts players elsewhere", 15000, {}, {}, 15000, 15000},
        {"a stored rank wins over the scene's", 15000, 19000, {}, 19000, 19000},
        {"a stored last reward is kept", {}, 19000, 18800, 19000, 18800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->prefs().deleteAll();
        if (c.storedRank) {
            engine->prefs().setInt("PlayerRank", *c.storedRank);
        }
        if (c.storedRewarded) {
            engine->prefs().setInt("lastRewardedRank", *c.storedRewarded);
        }
        start();
        if (c.sceneRank) {
            // Set before endRun(), in time for the rank to fall back on it when nothing is stored.
            StageRun::instance->newPlayerRank = *c.sceneRank;
        }
        RankUIManager& rank = endRun(120);
        // The store is already ahead of the screen: from 20000 it holds 19880, while playerRank
        // below is still 20000.
        EXPECT_EQ(engine->prefs().getInt("PlayerRank"), c.expectedRank - 120)
            << "the run stores its new rank when it ends";
        EXPECT_EQ(engine->prefs().getInt("lastRewardedRank"), c.expectedRewarded);
        EXPECT_EQ(rank.playerRank, c.expectedRank);
        EXPECT_EQ(rank.lastRewardedRank, c.expectedRewarded);
    }
}

// The label gives the places the player really moves: a win near the top stops at first place.
TEST_F(RankLayout, TheChangeIsWrittenWithItsSign) {
    struct Case {
        int stored;
        int change;
        // The sign is that of the change, and the number is the distance moved. From 60 a win of
        // 115 would end at -55, is held at 1, and so reads +59. A win at first place moves nothing
        // and reads STILL #1, while a change of 0 at 20000 reads +0.
        const char* text;
    };
    // The first entry names Case, which fixes the element type of the list and lets the others be
    // plain braces.
    for (auto [stored, change, text] : {Case{20000, 120, "+120"},
                                        {20000, 0, "+0"},
                                        {20000, -120, "-120"},
                                        {19000, -159, "-159"},
                                        {60, 115, "+59"},
                                        {2, 100, "+1"},
                                        {1, 115, "STILL #1"},
                                        {1, -120, "-120"}}) {
        SCOPED_TRACE(std::to_string(stored) + " by " + std::to_string(change));
        // Other keys carry over from one case to the next; the expectations below depend on the
        // rank and the change alone.
        engine->prefs().setInt("PlayerRank", stored);
        start();
        RankUIManager& rank = endRun(change);
        // The field keeps the change as given, 115 from rank 60, even where the label shows the
        // shorter distance of 59.
        EXPECT_EQ(rank.updateRank, change);
        EXPECT_EQ(rank.updateRankText->text, text);
    }
}

} // namespace
} // namespace lf
