#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rank/RankLadder.hpp"

namespace lf {

// The RANK page's leaderboard: the ladder's rows around the player, best rank first, with the gift
// rows where the rank screen puts them (right below the row of their rank), and the next gift the
// player can still climb to. Rival names are drawn from the rank so a rank keeps its name between
// visits, and it is the rival the rank screen puts in a slot it fills at that rank. Read-only: it
// pays and stores nothing.
struct RankBoard {
    struct Row {
        enum class Kind { Rival, Player, Gift };
        Kind kind = Kind::Rival;
        int32_t rank = 0;
        std::string name;     // rivals only
        bool claimed = false; // gifts only
        int flag = -1;        // rivals only: index among the rank screen's flags, none (-1) without
    };
    struct NextGift {
        int32_t rank = 0;
        RankLadder::Reward reward = RankLadder::Reward::Coins;
        int32_t coins = 0; // for a coin reward
    };

    std::vector<Row> rows;
    int32_t playerRank = 0;
    std::optional<NextGift> nextGift;

    // `flags` is how many flags rivals are drawn from (the rank screen's).
    static RankBoard around(const RankLadder& ladder, int32_t playerRank, int rowsEachSide,
                            RankLadder::Reward dueReward, int32_t giftCoins, int flags = 0);
    // The index of the player's row.
    size_t playerRow() const;
};

} // namespace lf
