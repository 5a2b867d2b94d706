#include <cmath>
#include <optional>

#include "engine/core/Weak.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/rank/PlayerRankInfo.hpp"
#include "game/rank/RankLadder.hpp"
#include "game/rank/RankSceneFixture.hpp"
#include "game/rank/RankUIManager.hpp"

namespace lf {
namespace {

class RankScroll : public test::RankSceneFixture {
protected:
    RankUIManager& visit(int storedRank, int change, std::optional<int> storedRewarded = {}) {
        engine->prefs().setInt("PlayerRank", storedRank);
        if (storedRewarded) {
            engine->prefs().setInt("lastRewardedRank", *storedRewarded);
        }
        start();
        return endRun(change);
    }

    std::vector<Weak<GameObject>> liveRows(const RankUIManager& rank) {
        std::vector<Weak<GameObject>> out;
        for (RectTransform* row : rank.rows()) {
            out.emplace_back(&row->gameObject());
        }
        return out;
    }

    PlayerRankInfo& playerRow(const RankUIManager& rank) {
        return *rank.playerInfoPanel->getComponent<PlayerRankInfo>();
    }
};

// The list reads as one column: every slot taken, ranks counting on through the player's row.
void expectSettledAround(const std::vector<test::RowView>& list, int rank) {
    SCOPED_TRACE(test::describe(list));
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_NEAR(list[i - 1].height - list[i].height, RankUIManager::kRowPitch, 0.5f) << "slot " << i;
    }
    std::vector<std::string> ranks;
    for (const auto& row : list) {
        if (row.label != "gift" && row.label != "claimed") {
            ranks.push_back(row.label);
        }
    }
    auto you = std::find(ranks.begin(), ranks.end(), "You #" + std::to_string(rank));
    ASSERT_NE(you, ranks.end());
    int expected = rank - static_cast<int>(you - ranks.begin());
    for (auto it = ranks.begin(); it != ranks.end(); ++it, ++expected) {
        if (it != you) {
            EXPECT_EQ(*it, "#" + std::to_string(expected));
        }
    }
}

TEST_F(RankScroll, AWinStreamsRowsDownUntilThePlayerTakesTheNewRank) {
    struct Case {
        int from;
        int change;
    };
    for (auto [from, change] : {Case{20000, 120}, {19900, 150}, {19790, 100}}) {
        SCOPED_TRACE(std::to_string(from) + " + " + std::to_string(change));
        engine->prefs().deleteAll();
        RankUIManager& rank = visit(from, change);
        int target = from - change;
        auto original = liveRows(rank);
        size_t laidOut = rank.rows().size();

        int shown = from;
        bool storedBeforeCounted = false;
        size_t mostRows = 0;
        double end = engine->time().time + 40;
        while (rank.busy() && engine->time().time < end) {
            engine->frameHeadless();
            int now = playerRow(rank).Rank;
            EXPECT_LE(now, shown) << "the counter only falls";
            shown = now;
            if (engine->prefs().getInt("PlayerRank") == target && now != target) {
                storedBeforeCounted = true;
            }
            mostRows = std::max(mostRows, rank.rows().size());
        }
        ASSERT_FALSE(rank.busy());
        EXPECT_TRUE(storedBeforeCounted) << "the new rank is stored while the row still counts";
        EXPECT_EQ(engine->prefs().getInt("PlayerRank"), target);
        EXPECT_EQ(rank.playerRank, target);
        EXPECT_EQ(playerRow(rank).playerRank->text, "#" + std::to_string(target));
        expectSettledAround(test::listing(rank), target);
        EXPECT_FLOAT_EQ(rank.playerInfoPanel->transform().localScale().x, 1.0f)
            << "the grown row shrank back";
        for (const auto& row : original) {
            EXPECT_FALSE(row) << "every row of the layout scrolled off and was replaced";
        }
        EXPECT_LE(mostRows, laidOut + 2) << "rows are recycled, not piled up";
        EXPECT_TRUE(rank.nextMatchButton.front()->activeSelf());
    }
}

TEST_F(RankScroll, ALossStreamsRowsUpAndEveryoneBelowDropsAPlace) {
    struct Case {
        int from;
        int change;
    };
    for (auto [from, change] : {Case{20000, -120}, {19700, -150}, {19790, -159}}) {
        SCOPED_TRACE(std::to_string(from) + " " + std::to_string(change));
        engine->prefs().deleteAll();
        engine->log().clear();
        RankUIManager& rank = visit(from, change);
        int target = from - change;
        auto original = liveRows(rank);
        ASSERT_TRUE(runUntilSettled(rank));
        EXPECT_EQ(engine->prefs().getInt("PlayerRank"), target);
        EXPECT_EQ(playerRow(rank).Rank, target);
        expectSettledAround(test::listing(rank), target);
        for (const auto& row : original) {
            EXPECT_FALSE(row);
        }
        EXPECT_TRUE(engine->log().contains("Continue"));
        EXPECT_FALSE(rank.GiftPanel->activeSelf());
        EXPECT_TRUE(rank.nextMatchButton.front()->activeSelf());
    }
}

TEST_F(RankScroll, AChangeOfZeroLeavesTheListAsItWasLaidOut) {
    // Nobody is overtaken, so nobody drops a place; a gift row next to the player is not passed.
    for (int from : {20000, 19801}) {
        SCOPED_TRACE(from);
        engine->prefs().deleteAll();
        engine->log().clear();
        RankUIManager& rank = visit(from, 0);
        std::string laidOut = test::describe(test::listing(rank));
        ASSERT_TRUE(runUntilSettled(rank));
        EXPECT_EQ(test::describe(test::listing(rank)), laidOut);
        EXPECT_EQ(engine->prefs().getInt("PlayerRank"), from);
        EXPECT_FALSE(engine->prefs().hasKey("PlayerRankReward"));
        EXPECT_FALSE(playerRow(rank).GiftIcon->activeSelf());
        EXPECT_TRUE(rank.nextMatchButton.front()->activeSelf());
    }
}

TEST_F(RankScroll, FirstPlaceIsAsFarAsAWinGoes) {
    struct Case {
        int from;
        int change;
    };
    for (auto [from, change] : {Case{50, 120}, {3, 120}, {1, 150}}) {
        SCOPED_TRACE(from);
        engine->prefs().deleteAll();
        RankUIManager& rank = visit(from, change);
        ASSERT_TRUE(runUntilSettled(rank));
        EXPECT_EQ(engine->prefs().getInt("PlayerRank"), 1);
        auto list = test::listing(rank);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front().label, "You #1") << test::describe(list);
        expectSettledAround(list, 1);
    }
}

TEST_F(RankScroll, AChangeAskedForDuringTheScrollFollowsIt) {
    engine->prefs().deleteAll();
    RankUIManager& rank = visit(20000, 120);
    engine->runGameSeconds(2.5);
    ASSERT_TRUE(rank.busy());
    rank.UpdateRank();
    ASSERT_TRUE(runUntilSettled(rank, 60));
    EXPECT_EQ(engine->prefs().getInt("PlayerRank"), 19760);
    expectSettledAround(test::listing(rank), 19760);
}

// The centres of the rows the board draws, in the board's own heights, top first: the row
// container is raised where the top of the ladder keeps first place on the top slot.
std::vector<float> drawnRows(const RankUIManager& rank) {
    const Transform* container = rank.fakeInfoPanelObject->transform().parent();
    float raised = container->gameObject().getComponent<RectTransform>()->anchoredPosition.y;
    std::vector<float> out;
    for (const RectTransform* row : rank.rows()) {
        auto* image = row->gameObject().getComponent<Image>();
        if (image && image->enabled()) {
            out.push_back(row->anchoredPosition.y + raised);
        }
    }
    std::sort(out.begin(), out.end(), std::greater<>());
    return out;
}

float drawnPlayerRow(const RankUIManager& rank) {
    const Transform* container = rank.fakeInfoPanelObject->transform().parent();
    return rank.playerInfoPanel->getComponent<RectTransform>()->anchoredPosition.y +
           container->gameObject().getComponent<RectTransform>()->anchoredPosition.y;
}

// No slot of the board is left empty: at rest its eleven slots hold a row each. While rows stream
// by, the rows move off and onto the board one slot at a time and the player leaves a place that
// streams off with them, so no more than one slot's room is ever without a row, inside the board
// or at its edges.
void expectFullBoard(const RankUIManager& rank, bool atRest) {
    std::vector<float> drawn = drawnRows(rank);
    drawn.push_back(drawnPlayerRow(rank));
    std::sort(drawn.begin(), drawn.end(), std::greater<>());
    std::string where = test::describe(test::listing(rank));
    const float pitch = RankUIManager::kRowPitch;
    const float edge = pitch * 5;
    if (atRest) {
        ASSERT_EQ(drawn.size(), 11u) << where;
        for (size_t i = 0; i < drawn.size(); ++i) {
            ASSERT_NEAR(drawn[i], edge - pitch * static_cast<float>(i), 0.5f) << where;
        }
        return;
    }
    ASSERT_GE(drawn.front(), edge - 2 * pitch - 0.5f) << where;
    ASSERT_LE(drawn.back(), -edge + 2 * pitch + 0.5f) << where;
    for (size_t i = 1; i < drawn.size(); ++i) {
        ASSERT_LE(drawn[i - 1] - drawn[i], 2 * pitch + 0.5f) << where;
    }
}

TEST_F(RankScroll, TheBoardIsFullBeforeDuringAndAfterEveryChange) {
    struct Case {
        int from;
        int change;
    };
    // From 201 a gift row stands next to the player at the start: the scroll must not take the
    // rank it starts beside for an arrival at 51.
    const Case cases[] = {{20000, 120}, {19801, 150}, {20000, 0}, {19900, -120}, {60, 115}, {205, 159},
                          {201, 150},   {3, 120},     {7, 100},   {1, 150},      {1, -120}};
    for (auto [from, change] : cases) {
        SCOPED_TRACE(std::to_string(from) + " by " + std::to_string(change));
        engine->prefs().deleteAll();
        RankUIManager& rank = visit(from, change);
        expectFullBoard(rank, true);
        double end = engine->time().time + 40;
        while (rank.busy() && engine->time().time < end && !HasFatalFailure()) {
            engine->frameHeadless();
            expectFullBoard(rank, false);
        }
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_FALSE(rank.busy());
        expectFullBoard(rank, true);
        expectSettledAround(test::listing(rank), std::max(1, from - change));
    }
}

// A slot the layout leaves empty is filled with the rival its rank always has, drawn apart from the
// game's one stream.
TEST_F(RankScroll, RowsThatFillTheBoardDrawTheirRivalFromTheirRank) {
    RankUIManager& rank = visit(3, 120);
    int filled = 0;
    for (const RectTransform* row : rank.rows()) {
        auto* info = row->gameObject().getComponent<PlayerRankInfo>();
        if (info && info->Rank > 8) {
            Random own(RankLadder::rivalSeed(info->Rank));
            EXPECT_EQ(info->playerNameText->text, RankLadder::drawName(own)) << info->Rank;
            ++filled;
        }
    }
    EXPECT_EQ(filled, 3) << "ranks 9 to 11 fill the board below the five rows of the layout";
}

// Top to bottom, the rivals' ranks count up by one, skipping only the place the player is leaving;
// gift rows sit between them.
void expectRivalsConsecutive(const std::vector<test::RowView>& list) {
    std::vector<int> ranks;
    for (const auto& row : list) {
        if (row.label.rfind("#", 0) == 0) {
            ranks.push_back(std::stoi(row.label.substr(1)));
        }
    }
    int skipped = 0;
    for (size_t i = 1; i < ranks.size(); ++i) {
        int step = ranks[i] - ranks[i - 1];
        skipped += step == 2 ? 1 : 0;
        ASSERT_TRUE(step == 1 || (step == 2 && skipped == 1)) << test::describe(list);
    }
}

// At rest, every gift row sits right below the row (rival or player) of its gift rank.
void expectGiftRowsInPlace(const std::vector<test::RowView>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i].label != "gift" && list[i].label != "claimed") {
            continue;
        }
        const std::string& above = list[i - 1].label;
        ASSERT_NE(above.find('#'), std::string::npos) << test::describe(list);
        EXPECT_EQ(std::stoi(above.substr(above.find('#') + 1)) % 200, 0) << test::describe(list);
    }
}

TEST_F(RankScroll, AWinKeepsTheListInOrderForEveryStoredRank) {
    // Ranks a few places above a gift rank place a gift row below the player at the layout; the
    // scroll must still stack its new rows on top of the list.
    std::vector<int> stored{19996, 19997, 19998, 19999, 20000, 20001, 1, 2, 3, 4, 5};
    for (int r = 19990; r <= 20010; ++r) {
        stored.push_back(r);
    }
    for (int r = 590; r <= 610; ++r) {
        stored.push_back(r);
    }
    for (int from : stored) {
        for (int change : {100, 159}) {
            SCOPED_TRACE(std::to_string(from) + " + " + std::to_string(change));
            engine->prefs().deleteAll();
            RankUIManager& rank = visit(from, change);
            int target = std::max(1, from - change);
            expectSettledAround(test::listing(rank), from);
            expectGiftRowsInPlace(test::listing(rank));
            double end = engine->time().time + 40;
            while (rank.busy() && engine->time().time < end && !HasFatalFailure()) {
                engine->frameHeadless();
                expectRivalsConsecutive(test::listing(rank));
            }
            if (HasFatalFailure()) {
                return;
            }
            ASSERT_FALSE(rank.busy());
            expectSettledAround(test::listing(rank), target);
            expectGiftRowsInPlace(test::listing(rank));
            if (HasFailure()) {
                return;
            }
        }
    }
}

} // namespace
} // namespace lf
