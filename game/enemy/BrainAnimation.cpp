/*
 * Fills in and plays the kill popup, whose clip ends its life by sending the "DestroyThis" event
 * back here. The label and the clip player are both optional.
 */
#include "game/enemy/BrainAnimation.hpp"

#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"

namespace lf {

void BrainAnimation::SetDeadValueText(int32_t value) {
    if (deadValueText) {
        deadValueText->text = "+" + std::to_string(value);
    }
}

void BrainAnimation::PlayBrainAnimation(const std::string& animationName) {
    if (brainAnimation) {
        brainAnimation->play(animationName);
    }
}

void BrainAnimation::DestroyThis() {
    gameObject().destroy();
}

bool BrainAnimation::onAnimationEvent(std::string_view function) {
    if (function == "DestroyThis") {
        DestroyThis();
        return true;
    }
    // False marks an event name this component does not handle.
    return false;
}

} // namespace lf
