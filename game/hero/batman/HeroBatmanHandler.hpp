#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animation/AnimationEventReceiver.hpp"
#include "engine/audio/AudioClip.hpp"
#include "game/hero/HeroAttackManager.hpp"

namespace lf {

class Animator;
class GameObject;

// The thrower: hurls its projectile six units down its forward axis and catches it again, timed
// by its own sequence. Its delay is the scene's timetoAttack whatever the attack level. Its throw
// clip plays on the hero's own object and calls ShootSound there.
class HeroBatmanHandler : public HeroAttackManager, public AnimationEventReceiver {
public:
    static constexpr std::string_view Animation = "Anim";
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Attack = 1;
    // "Anim" while catching the projectile.
    static constexpr int32_t kCatch = 2;

    Animator* heroAnimator = nullptr;
    // The flying copy (an "Attack" trigger), on only during the flight.
    GameObject* buzzToThrow = nullptr;
    // The copy held in the hand, off during the flight.
    GameObject* buzzToShow = nullptr;
    ClipRef shootSound;

    void HeroAttackEnd();
    // Animation event of the throw clip.
    void ShootSound();

    bool onAnimationEvent(std::string_view function) override;

protected:
    void onStart() override;

private:
    void HeroAttackStart() override;
    Sequence BatmanAttack();
};

} // namespace lf
