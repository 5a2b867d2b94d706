#pragma once

#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Component.hpp"

namespace lf {

class HeroHulkHandler;

// Sits on the smasher's animated model and forwards the smash clip's events to the hero.
class HulkAnimationCalls : public Component, public AnimationEventReceiver {
public:
    HeroHulkHandler* heroHulkHandler = nullptr;

    void StartJumpMove();
    void ApplySmashAttack();
    // Starts the walk back as a sequence of the hero, so it stops when the hero is switched off.
    void SmashAnimationEnd();

    bool onAnimationEvent(std::string_view function) override;
};

} // namespace lf
