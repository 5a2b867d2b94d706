#pragma once

#include <span>
#include <string>

#include "engine/core/Math.hpp"

namespace lf {

// One cross-promotion creative of the house network: our other games.
struct HouseCreative {
    const char* id;
    const char* title;
    const char* tagline;
    Color background;
    Color accent;

    static std::span<const HouseCreative> all();
    // The creative with this id, or the first one.
    static const HouseCreative& byId(const std::string& id);
};

} // namespace lf
