#pragma once

#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/core/Component.hpp"

namespace lf {

class HeroEyeBoltHandler;

// Sits on the laser hero's animated model and forwards the attack clip's events to the hero.
class EyeBoltAnimationCalls : public Component, public AnimationEventReceiver {
public:
    HeroEyeBoltHandler* heroEyeBoltManager = nullptr;

    void PlayHeroLaserSound();
    void EndAttack();

    bool onAnimationEvent(std::string_view function) override;
};

} // namespace lf
