/*
 * Writes a rank row's name, flag and number into its widgets, skipping widgets that are not set.
 * The number itself is kept either way.
 */
#include "game/rank/PlayerRankInfo.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/rank/RankFlag.hpp"

namespace lf {

void PlayerRankInfo::SetPlayerRankAndName(int32_t rank, const std::string& name, const RankFlag* flag) {
    Rank = rank;
    showRank();
    if (playerNameText) {
        playerNameText->text = name;
    }
    if (flag && flagImage) {
        flagImage->color = flag->color;
        flagImage->sprite = flag->sprite;
    }
}

void PlayerRankInfo::UpdateRank(int32_t updateBy) {
    // A positive step moves down the ladder: #120 updated by 1 becomes #121.
    Rank += updateBy;
    showRank();
}

void PlayerRankInfo::showRank() {
    if (playerRank) {
        playerRank->text = "#" + std::to_string(Rank);
    }
}

} // namespace lf
