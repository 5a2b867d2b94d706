#pragma once

#include <cstdint>
#include <string>

namespace lf {

// One game inside an analytics session: "START" while it runs, then "WIN" or "LOSE".
struct GameData {
    int32_t level = 0;
    float score = 0;
    std::string status = "START";
    int32_t playtime = 0; // milliseconds of game time
};

} // namespace lf
