#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/hero/HeroKind.hpp"

namespace lf {

// The designers' values of one hero of a stage line.
struct HeroSetup {
    std::string name = "Hero";
    HeroKind kind = HeroKind::Thrower;
    float x = 0; // place across the lane
    float patternDelay = 0.5f;
    bool activated = false;
    float timetoAttack = 5;
    std::vector<float> attackDelayByLevel{5, 5, 5, 5};
    // Per-level lists only the hero's kind reads, by their key in the data files (the smasher's
    // "travelTimeByLevel", ...); its kind's readValues fills them.
    std::map<std::string, std::vector<float>, std::less<>> ownLevels;
    std::string sound; // a clip name of the sound bank
    Color body{0.5f, 0.5f, 0.5f};
    Color head{0.95f, 0.8f, 0.65f};
    Color attack{1, 0.9f, 0.2f}; // projectile, beam or smash ring

    // The kind's own list of that key, or `fallback` when it has none.
    const std::vector<float>& levels(std::string_view key, const std::vector<float>& fallback) const {
        auto it = ownLevels.find(key);
        return it == ownLevels.end() ? fallback : it->second;
    }
};

} // namespace lf
