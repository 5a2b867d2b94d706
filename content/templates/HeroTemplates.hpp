#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"

namespace lf {

struct SoundBank;

enum class HeroKind { Smasher, Thrower, Laser };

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

// Builders of the hero objects: a capsule body and a head, the kind's handler, animator, clips and
// attack object, and the attack-speed upgrade burst. The hero faces +z, toward the enemies.
class HeroTemplates {
public:
    static Template hero(const HeroSetup& setup, const SoundBank& sounds);
    static Template smasher(const HeroSetup& setup, const SoundBank& sounds);
    static Template thrower(const HeroSetup& setup, const SoundBank& sounds);
    static Template laser(const HeroSetup& setup, const SoundBank& sounds);
    // The bank's effect clip of that name ("smash", "shot", "laser", ...), or none.
    static ClipRef soundNamed(const SoundBank& sounds, const std::string& name);
};

} // namespace lf
