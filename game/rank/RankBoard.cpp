/*
 * Builds a snapshot of the ladder around one rank by walking from the best rank in view to the
 * worst, adding a row per rank and a gift row after it where the ladder has one. The next gift is
 * worked out separately by arithmetic, so it may lie beyond the rows built.
 */
#include "game/rank/RankBoard.hpp"

#include <algorithm>

#include "engine/platform/Random.hpp"
#include "engine/storage/StoredCount.hpp"

namespace lf {

namespace {

bool giftRowAt(const RankLadder& ladder, int32_t rank, int32_t playerRank) {
    if (rank < playerRank) {
        return ladder.giftAboveRival(rank);
    }
    return rank == playerRank ? ladder.giftBesidePlayer(rank) : ladder.giftBelowRival(rank);
}

std::optional<RankBoard::NextGift> nextGiftOf(const RankLadder& ladder, int32_t playerRank,
                                              RankLadder::Reward due, int32_t giftCoins) {
    if (!ladder.giftedLeaderboard || ladder.giftInterval <= 0) {
        return std::nullopt;
    }
    // Gifts at or below the last rewarded rank are paid; above the row limit none is shown.
    int32_t below =
        std::max(RankLadder::kTopRank,
                 std::min({playerRank, ladder.lastRewardedRank, RankLadder::kGiftRowAboveLimit + 1}));
    // Subtracting 1 before rounding down keeps the gift strictly better than `below`: with
    // interval 200, 19700 gives 19600, and 19600 gives 19400 rather than itself.
    int32_t rank = (below - 1) / ladder.giftInterval * ladder.giftInterval;
    // Zero means no gift is left between here and first place.
    if (rank < RankLadder::kTopRank) {
        return std::nullopt;
    }
    return RankBoard::NextGift{rank, due, due == RankLadder::Reward::Coins ? giftCoins : 0};
}

} // namespace

RankBoard RankBoard::around(const RankLadder& ladder, int32_t playerRank, int rowsEachSide,
                            RankLadder::Reward dueReward, int32_t giftCoins, int flags) {
    RankBoard board;
    board.playerRank = std::clamp(playerRank, RankLadder::kTopRank, RankLadder::kLowestRank);
    int32_t first =
        StoredCount::add(board.playerRank, -rowsEachSide, RankLadder::kTopRank, RankLadder::kLowestRank);
    int32_t last =
        StoredCount::add(board.playerRank, rowsEachSide, RankLadder::kTopRank, RankLadder::kLowestRank);
    // `last` is at most one short of the largest int, so the increment past it cannot overflow.
    for (int32_t rank = first; rank <= last; ++rank) {
        Row row;
        row.rank = rank;
        if (rank == board.playerRank) {
            row.kind = Row::Kind::Player;
        } else {
            Random draw(RankLadder::rivalSeed(rank));
            // Name before flag, as the rank screen draws them.
            row.name = RankLadder::drawName(draw);
            row.flag = RankLadder::drawFlag(draw, flags);
        }
        board.rows.push_back(row);
        // A gift that cannot be claimed any more is marked claimed, and so are those beside or
        // below the player.
        if (giftRowAt(ladder, rank, board.playerRank)) {
            board.rows.push_back(
                {Row::Kind::Gift, rank, {}, !ladder.unclaimed(rank, rank < board.playerRank)});
        }
    }
    board.nextGift = nextGiftOf(ladder, board.playerRank, dueReward, giftCoins);
    return board;
}

size_t RankBoard::playerRow() const {
    auto it =
        std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.kind == Row::Kind::Player; });
    // Without a player row this is rows.size(), so the result is an index only on a board that has
    // one.
    return static_cast<size_t>(it - rows.begin());
}

} // namespace lf
