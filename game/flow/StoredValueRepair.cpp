/*
 * Clamps one stored value and logs a notice only when it moved; callers compare the result with
 * their input to learn whether to write it back.
 */
#include "game/flow/StoredValueRepair.hpp"

#include <algorithm>
#include <string>

#include "engine/platform/Log.hpp"

namespace lf {

int32_t StoredValueRepair::clamp(Log& log, std::string_view file, std::string_view name, int32_t value,
                                 int32_t lo, int32_t hi) {
    // Needs lo <= hi, as std::clamp is undefined otherwise.
    int32_t repaired = std::clamp(value, lo, hi);
    if (repaired != value) {
        log.notice(std::string(file) + " held " + std::string(name) + " " + std::to_string(value) +
                   ", which the game cannot reach; using " + std::to_string(repaired));
    }
    return repaired;
}

} // namespace lf
