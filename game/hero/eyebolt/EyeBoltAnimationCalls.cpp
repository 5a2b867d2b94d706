/*
 * Passes the attack clip's sound and end events from the model to the hero; with no hero set they
 * are still answered with true but do nothing, and other names return false.
 */
#include "game/hero/eyebolt/EyeBoltAnimationCalls.hpp"

#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"

namespace lf {

void EyeBoltAnimationCalls::PlayHeroLaserSound() {
    if (heroEyeBoltManager) {
        heroEyeBoltManager->PlayHeroLaserSound();
    }
}

void EyeBoltAnimationCalls::EndAttack() {
    if (heroEyeBoltManager) {
        heroEyeBoltManager->HeroAttackEnd();
    }
}

bool EyeBoltAnimationCalls::onAnimationEvent(std::string_view function) {
    if (function == "PlayHeroLaserSound") {
        PlayHeroLaserSound();
    } else if (function == "EndAttack") {
        EndAttack();
    } else {
        return false;
    }
    return true;
}

} // namespace lf
