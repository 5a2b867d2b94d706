#pragma once

#include <string>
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
    // Smash clip speed (smasher) or attack clip speed (laser) per attack level.
    std::vector<float> speedByLevel{1, 1, 1, 1};
    std::vector<float> travelTimeByLevel{1.65f, 1.65f, 1.65f, 1.65f}; // smasher only
    std::string sound;                                                // a clip name of the sound bank
    Color body{0.5f, 0.5f, 0.5f};
    Color head{0.95f, 0.8f, 0.65f};
    Color attack{1, 0.9f, 0.2f}; // projectile, beam or smash ring
};

} // namespace lf
