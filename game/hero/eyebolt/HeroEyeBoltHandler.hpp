#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "game/hero/HeroAttackManager.hpp"

namespace lf {

class Animator;

// The laser hero: its attack clip shows the beam (an "Attack" trigger) and calls back through
// EyeBoltAnimationCalls for the sound and the end. The clip speed and the delay follow the level.
class HeroEyeBoltHandler : public HeroAttackManager {
public:
    static constexpr std::string_view Animation = "Anim";
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Attack = 1;

    Animator* heroAnimator = nullptr;
    ClipRef heroLaserSound;
    // Attack clip speed ("AnimSpeed") per attack level 0 to 3.
    std::vector<float> animationSpeedByLevel;

    // Re-reads the delay first, so an upgrade bought during the beam shortens the coming wait.
    void HeroAttackEnd();
    void PlayHeroLaserSound();

protected:
    void onStart() override;

private:
    void HeroAttackStart() override;
    void SetAnimationSpeedByLevel();
};

} // namespace lf
