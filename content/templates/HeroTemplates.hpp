#pragma once

#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Template.hpp"
#include "game/hero/HeroSetup.hpp"

namespace lf {

struct SoundBank;

// Hero objects from their setups: each kind's builder (HeroKinds) with the sound its setup names.
// The hero faces +z, toward the enemies.
class HeroTemplates {
public:
    static Template hero(const HeroSetup& setup, const SoundBank& sounds);
    // The bank's effect clip of that name ("smash", "shot", "laser", ...), or none.
    static ClipRef soundNamed(const SoundBank& sounds, const std::string& name);
};

} // namespace lf
