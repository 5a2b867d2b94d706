#pragma once

#include <algorithm>
#include <cstdint>

namespace lf {

// Counters kept across launches (stage number, launches, games, ranks). They stay one below the end
// of the 32-bit range, so whatever a file held, no raise or step from them overflows.
class StoredCount {
public:
    static constexpr int32_t kMax = 2'147'483'646;

    // value + step, brought into lo..hi (saturating rather than wrapping).
    static constexpr int32_t add(int32_t value, int64_t step, int32_t lo = 1, int32_t hi = kMax) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + step, lo, hi));
    }
};

} // namespace lf
