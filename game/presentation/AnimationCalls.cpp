#include "game/presentation/AnimationCalls.hpp"

#include "engine/core/GameObject.hpp"

namespace lf {

void AnimationCalls::DestroyThis() {
    gameObject().destroy();
}

bool AnimationCalls::onAnimationEvent(std::string_view function) {
    // Clips may name the relay too, as the touch image's clip does.
    if (function == "DestroyThis" || function == "AnimationCalls.DestroyThis") {
        DestroyThis();
        return true;
    }
    return false;
}

} // namespace lf
