#pragma once

#include "engine/audio/AudioClip.hpp"

namespace lf {

// Every clip of the game, made once at start-up and shared by all scenes.
struct SoundBank {
    ClipRef click, killPop, levelComplete, gameOver, upgrade, smash, shot, laser, mainMenuMusic, inGameMusic;

    static SoundBank synthesize();
};

} // namespace lf
