#pragma once

#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Component.hpp"

namespace lf {

// Lets an animation clip remove its own object, usually with an event at the clip's end.
class AnimationCalls : public Component, public AnimationEventReceiver {
public:
    void DestroyThis();
    bool onAnimationEvent(std::string_view function) override;
};

} // namespace lf
