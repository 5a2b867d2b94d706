#pragma once

#include "engine/audio/AudioClip.hpp"

namespace lf {

// The game's sounds, synthesised at start-up so the build ships no audio files.
class ClipSynth {
public:
    static ClipRef click();
    static ClipRef killPop();
    static ClipRef levelComplete();
    static ClipRef gameOver();
    static ClipRef upgrade();
    static ClipRef smash();
    static ClipRef shot();
    static ClipRef laser();
    // Two loops of a few bars each: a calm menu tune and a busier in-game one.
    static ClipRef mainMenuMusic();
    static ClipRef inGameMusic();
};

} // namespace lf
