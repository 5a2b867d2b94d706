#pragma once

#include <cstdint>

namespace lf {

// Which optional kit diagnostics are written; bit flags.
enum class BKLogCategories : uint32_t {
    None = 0,
    TBResourceLoad = 1,
    TBRequests = 2,
    AdMediation = 4,
};

constexpr BKLogCategories operator|(BKLogCategories a, BKLogCategories b) {
    return static_cast<BKLogCategories>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr bool hasFlag(BKLogCategories set, BKLogCategories flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

} // namespace lf
