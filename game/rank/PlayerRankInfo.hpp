#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"

namespace lf {

class Text;
class Image;
struct RankFlag;

// One row of the rank screen: a rival's (or the player's) name, flag and "#" rank. Lives on the
// rival row template, on every copy of it and on the player's own row; gift rows have none.
class PlayerRankInfo : public Component {
public:
    Text* playerNameText = nullptr;
    Text* playerRank = nullptr;
    Image* flagImage = nullptr;
    int32_t Rank = 0;
    // The player's row only: shown while the list carries the player past an unclaimed gift.
    GameObject* GiftIcon = nullptr;

    // Without a flag the row keeps the one it shows.
    void SetPlayerRankAndName(int32_t rank, const std::string& name, const RankFlag* flag);
    void UpdateRank(int32_t updateBy);

private:
    void showRank();
};

} // namespace lf
