#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace lf {

// The look of one country flag on a rank row: a tint and an optional named picture.
struct RankFlag {
    Color color = Color::white();
    std::string sprite;
};

} // namespace lf
