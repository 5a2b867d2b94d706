/*
 * Carries out a jump-and-smash attack with tweens on moveParent while the animator plays the
 * matching state. The start sets the level's clip speed and travel time, MoveWhileJumping sends
 * the parent forward, and ApplySmashAttack stops it and grows the trigger. BackToPlace then turns,
 * walks and turns again, each step waiting for the last, and ends in HeroAttackEnd, which resets
 * the attack timer.
 */
#include "game/hero/hulk/HeroHulkHandler.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

namespace {
constexpr Vec3 kJumpTarget{0, 0, 5};
constexpr float kSmashScale = 4;
constexpr float kSmashGrowSeconds = 0.1f;
constexpr float kTurnSeconds = 0.5f;
constexpr float kWalkBackSecondsPerUnit = 0.5f;
} // namespace

void HeroHulkHandler::onStart() {
    ParentStart();
    SetSmashAnimationSpeedAndTravelTime();
}

void HeroHulkHandler::HeroAttackStart() {
    SetSmashAnimationSpeedAndTravelTime();
    // Read now, so the new delay governs the wait after this attack.
    SetVariablesByAttackLevel();
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Attack);
    }
}

void HeroHulkHandler::SetSmashAnimationSpeedAndTravelTime() {
    int32_t level = GetCurrentAttackLevel();
    if (heroAnimator) {
        heroAnimator->setFloat("AttackSpeed", entryForLevel(smashSpeedByLevel, level, 1));
    }
    jumpTravelTime = entryForLevel(travelTimeByLevel, level, jumpTravelTime);
}

void HeroHulkHandler::MoveWhileJumping() {
    if (!moveParent) {
        return;
    }
    // A tween still running on the parent would compete with the new one for its position.
    TweenShortcuts::kill(*moveParent, false);
    TweenShortcuts::moveLocal(*moveParent, kJumpTarget, jumpTravelTime)->setEase(Ease::Linear);
}

void HeroHulkHandler::ApplySmashAttack() {
    SmashSound();
    if (smashParticle) {
        smashParticle->gameObject().setActive(true);
    }
    if (smashAttackCollider) {
        GameObject& collider = smashAttackCollider->gameObject();
        collider.setActive(true);
        // Growing from nothing on the physics step, so every enemy inside is touched on the way.
        smashAttackCollider->setLocalScale(Vec3::zero());
        // The lambda captures the object that collider refers to, not the local name, so it does
        // not depend on this call still running.
        TweenShortcuts::scaleLocal(*smashAttackCollider, Vec3::one() * kSmashScale, kSmashGrowSeconds)
            ->setEase(Ease::Linear)
            .setUpdate(TweenUpdate::Physics)
            .onComplete([&collider] { collider.setActive(false); });
    }
    if (moveParent) {
        TweenShortcuts::kill(*moveParent, false);
    }
}

Sequence HeroHulkHandler::BackToPlace() {
    // Without a parent there is nothing to walk, but the attack must still end, or the timer would
    // not be reset and the animator would stay on Attack.
    if (!moveParent) {
        HeroAttackEnd();
        co_return;
    }
    if (smashParticle) {
        smashParticle->gameObject().setActive(false);
    }
    auto turn = TweenShortcuts::rotateLocal(*moveParent, {0, 180, 0}, kTurnSeconds);
    turn->setEase(Ease::Linear);
    co_await waitTween(turn);

    if (heroAnimator) {
        heroAnimator->setInteger(Animation, kWalkBack);
    }
    // The smash can stop the jump short, so the time follows the distance really covered: 4 units
    // take 4 * 0.5 = 2 seconds, the full 5 take 2.5.
    float distance = moveParent->localPosition().length();
    auto walk = TweenShortcuts::moveLocal(*moveParent, Vec3::zero(), distance * kWalkBackSecondsPerUnit);
    walk->setEase(Ease::Linear);
    co_await waitTween(walk);

    auto face = TweenShortcuts::rotateLocal(*moveParent, Vec3::zero(), kTurnSeconds);
    face->setEase(Ease::Linear);
    co_await waitTween(face);

    HeroAttackEnd();
}

void HeroHulkHandler::SmashSound() {
    if (soundManager) {
        soundManager->PlaySoundEffect(smashSound, 0.5f);
    }
}

void HeroHulkHandler::HeroAttackEnd() {
    ResetAttackTimer();
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Idle);
    }
}

} // namespace lf
