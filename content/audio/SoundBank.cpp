/*
 * Calls each ClipSynth function once and fills the bank by position: the order must follow the
 * field declaration, since all fields share one type and a swap would still compile.
 */
#include "content/audio/SoundBank.hpp"

#include "content/audio/ClipSynth.hpp"

namespace lf {

SoundBank SoundBank::synthesize() {
    return {ClipSynth::click(),      ClipSynth::killPop(), ClipSynth::levelComplete(),
            ClipSynth::gameOver(),   ClipSynth::upgrade(), ClipSynth::smash(),
            ClipSynth::shot(),       ClipSynth::laser(),   ClipSynth::mainMenuMusic(),
            ClipSynth::inGameMusic()};
}

} // namespace lf
