#include "game/rank/RankBoard.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

using Kind = RankBoard::Row::Kind;

// "r" a rival, "P" the player, "G" an unclaimed gift, "g" a claimed one, each with its rank.
std::string layout(const RankBoard& board) {
    std::string out;
    for (const auto& row : board.rows) {
        out += row.kind == Kind::Player ? "P" : row.kind == Kind::Rival ? "r" : row.claimed ? "g" : "G";
        out += std::to_string(row.rank) + " ";
    }
    return out;
}

TEST(RankBoardTest, RowsAroundThePlayerWithGiftRowsWhereTheRankScreenPutsThem) {
    struct Case {
        RankLadder ladder;
        int32_t player;
        int each;
        const char* rows;
        int32_t nextGift; // 0: none
    } cases[] = {
        // A new player: the gift at 20000 is the player's own rank, past the rows above it.
        {{true, 200, 20000}, 20000, 2, "r19998 r19999 P20000 r20001 r20002 ", 19800},
        {{true, 200, 19900}, 19802, 3, "r19799 r19800 G19800 r19801 P19802 r19803 r19804 r19805 ", 19800},
        // Fallen back after a gift: the gift above is claimed and the next one lies beyond it.
        {{true, 200, 19800}, 19802, 2, "r19800 g19800 r19801 P19802 r19803 r19804 ", 19600},
        // Standing on a gift rank: its row sits right below the player's, already claimed.
        {{true, 200, 19800}, 19800, 1, "r19799 P19800 g19800 r19801 ", 19600},
        // Gift rows below the player read as claimed, as on the rank screen.
        {{true, 200, 19700}, 19399, 1, "r19398 P19399 r19400 g19400 ", 19200},
        // The top of the ladder: nobody above first place, and no gift left to climb to.
        {{true, 200, 150}, 2, 3, "r1 P2 r3 r4 r5 ", 0},
        {{false, 200, 19900}, 19802, 2, "r19800 r19801 P19802 r19803 r19804 ", 0},
        {{true, 0, 19900}, 19802, 1, "r19801 P19802 r19803 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "player " << c.player << " last rewarded " << c.ladder.lastRewardedRank);
        RankBoard board = RankBoard::around(c.ladder, c.player, c.each, RankLadder::Reward::Coins, 200);
        EXPECT_EQ(layout(board), c.rows);
        EXPECT_EQ(board.rows[board.playerRow()].rank, c.player);
        EXPECT_EQ(board.nextGift ? board.nextGift->rank : 0, c.nextGift);
    }
}

TEST(RankBoardTest, TheNextGiftNamesTheRewardTheRotationPaysNext) {
    RankLadder ladder{true, 200, 19900};
    RankBoard coins = RankBoard::around(ladder, 19850, 1, RankLadder::Reward::Coins, 200);
    ASSERT_TRUE(coins.nextGift);
    EXPECT_EQ(coins.nextGift->reward, RankLadder::Reward::Coins);
    EXPECT_EQ(coins.nextGift->coins, 200);
    RankBoard character = RankBoard::around(ladder, 19850, 1, RankLadder::Reward::Character, 200);
    ASSERT_TRUE(character.nextGift);
    EXPECT_EQ(character.nextGift->reward, RankLadder::Reward::Character);
    EXPECT_EQ(character.nextGift->coins, 0);
}

TEST(RankBoardTest, ARankKeepsItsRivalsNameBetweenVisits) {
    RankLadder ladder{true, 200, 19900};
    RankBoard first = RankBoard::around(ladder, 19850, 4, RankLadder::Reward::Coins, 200);
    RankBoard moved = RankBoard::around(ladder, 19848, 4, RankLadder::Reward::Coins, 200);
    for (const auto& row : first.rows) {
        if (row.kind != Kind::Rival) {
            continue;
        }
        EXPECT_FALSE(row.name.empty());
        for (const auto& other : moved.rows) {
            if (other.kind == Kind::Rival && other.rank == row.rank) {
                EXPECT_EQ(other.name, row.name) << row.rank;
            }
        }
    }
}

// The page reads the stored ladder without writing it: a first visit must not fix a rank.
TEST(RankBoardTest, PeekingAtTheStoredLadderStoresNothing) {
    Log log;
    DataFolder folder(test::freshTempDir());
    PrefsStore prefs(folder, log);
    RankLadder ladder{true, 200, 0};
    EXPECT_EQ(ladder.peek(prefs, 20000), 20000);
    EXPECT_EQ(ladder.lastRewardedRank, 20000);
    EXPECT_FALSE(prefs.hasKey("PlayerRank"));
    EXPECT_FALSE(prefs.hasKey("lastRewardedRank"));
    RankLadder::storeRank(prefs, 19500);
    RankLadder::recordGift(prefs, 19600);
    EXPECT_EQ(ladder.peek(prefs, 20000), 19500);
    EXPECT_EQ(ladder.lastRewardedRank, 19600);
}

} // namespace
} // namespace lf
