#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Component.hpp"

namespace lf {

class Text;
class ClipPlayer;

// The kill popup: "+value" floating up with one of two clips ("Brain", or "Brain-2" for a smash
// kill), each ending in an event that removes the popup.
class BrainAnimation : public Component, public AnimationEventReceiver {
public:
    Text* deadValueText = nullptr;
    ClipPlayer* brainAnimation = nullptr;

    void SetDeadValueText(int32_t value);
    void PlayBrainAnimation(const std::string& animationName);
    void DestroyThis();

    bool onAnimationEvent(std::string_view function) override;
};

} // namespace lf
