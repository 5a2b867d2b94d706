#pragma once

#include <cstdint>

namespace lf {

// The five values of a run in progress, in the order the run file stores them. A plain value:
// the in-run UI copies its fields into one of these to save and back out of it to load.
struct DataHolder {
    int32_t int_CoinCount = 0;
    int32_t int_CurrentAddHeroesLevel = 0;
    int32_t int_CurrentEnemyLevel = 0;
    int32_t int_CurrentUpgradeAllAttacksLevel = 0;
    int32_t int_currentPoints = 0;

    bool operator==(const DataHolder&) const = default;
};

} // namespace lf
