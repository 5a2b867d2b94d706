#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "game/hero/HeroAttackManager.hpp"

namespace lf {

class Animator;
class Transform;

// The smasher: jumps forward into the lane, lands with a growing "SmashAttack" trigger, turns,
// walks back to its place and faces the lane again. Its smash clip drives the attack through
// HulkAnimationCalls; the attack ends when the walk back is done.
class HeroHulkHandler : public HeroAttackManager {
public:
    static constexpr std::string_view Animation = "Anim";
    static constexpr int32_t Idle = 0;
    static constexpr int32_t Attack = 1;
    // "Anim" while walking back to the place.
    static constexpr int32_t kWalkBack = 2;

    Animator* heroAnimator = nullptr;
    // Smash clip speed ("AttackSpeed") per attack level 0 to 3.
    std::vector<float> smashSpeedByLevel;
    // Seconds of the forward jump per attack level 0 to 3.
    std::vector<float> travelTimeByLevel;
    // Carries the hero in its parent's space; its local origin with no rotation is the hero's place.
    Transform* moveParent = nullptr;
    // The "SmashAttack" trigger, off between smashes.
    Transform* smashAttackCollider = nullptr;
    // On from the smash until the walk back starts.
    Transform* smashParticle = nullptr;
    ClipRef smashSound;

    // Animation event: the forward jump toward (0, 0, 5).
    void MoveWhileJumping();
    // Animation event: the landing smash; stops the jump where it is.
    void ApplySmashAttack();
    // Turn, walk back at 2 units per second, face the lane, end the attack.
    Sequence BackToPlace();
    void SmashSound();
    void HeroAttackEnd();

    float jumpTravelTimeSeconds() const { return jumpTravelTime; }

protected:
    void onStart() override;

private:
    void HeroAttackStart() override;
    void SetSmashAnimationSpeedAndTravelTime();

    float jumpTravelTime = 1.65f;
};

} // namespace lf
