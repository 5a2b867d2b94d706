/*
 * Turns a hero setup into a template: the setup's kind picks the builder, which receives the setup
 * and the clip its sound name resolves to.
 */
#include "content/templates/HeroTemplates.hpp"

#include <utility>

#include "content/audio/SoundBank.hpp"
#include "game/hero/HeroKinds.hpp"

namespace lf {

ClipRef HeroTemplates::soundNamed(const SoundBank& sounds, const std::string& name) {
    const std::pair<const char*, ClipRef> named[] = {
        {"smash", sounds.smash},     {"shot", sounds.shot},   {"laser", sounds.laser},
        {"upgrade", sounds.upgrade}, {"click", sounds.click}, {"killPop", sounds.killPop},
    };
    for (const auto& [key, clip] : named) {
        if (name == key) {
            return clip;
        }
    }
    // Names match exactly, case included, so "Shot" finds nothing and hero() passes a null clip
    // on.
    return nullptr;
}

Template HeroTemplates::hero(const HeroSetup& setup, const SoundBank& sounds) {
    return HeroKinds::of(setup.kind).build(setup, soundNamed(sounds, setup.sound));
}

} // namespace lf
