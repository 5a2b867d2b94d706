/*
 * Translates three event names of the smash clip into calls on the hero. The jump and the smash
 * act at once, while the clip's end starts a sequence that runs on over later frames. Without a
 * hero a known event does nothing but still counts as handled.
 */
#include "game/hero/hulk/HulkAnimationCalls.hpp"

#include "game/hero/hulk/HeroHulkHandler.hpp"

namespace lf {

void HulkAnimationCalls::StartJumpMove() {
    if (heroHulkHandler) {
        heroHulkHandler->MoveWhileJumping();
    }
}

void HulkAnimationCalls::ApplySmashAttack() {
    if (heroHulkHandler) {
        heroHulkHandler->ApplySmashAttack();
    }
}

void HulkAnimationCalls::SmashAnimationEnd() {
    if (heroHulkHandler) {
        heroHulkHandler->startSequence(heroHulkHandler->BackToPlace());
    }
}

bool HulkAnimationCalls::onAnimationEvent(std::string_view function) {
    if (function == "StartJumpMove") {
        StartJumpMove();
    } else if (function == "ApplySmashAttack") {
        ApplySmashAttack();
    } else if (function == "SmashAnimationEnd") {
        SmashAnimationEnd();
    } else {
        return false;
    }
    return true;
}

} // namespace lf
