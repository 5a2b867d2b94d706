/*
 * Runs one throw as a timed sequence: wind-up, flight out and back, catch, then the shared charge
 * again. With both blades set it takes 0.9 + 2 * 0.75 + 0.65 = 3.05 s. The animator follows
 * through its "Anim" value and the clip calls back just for the sound, so the sequence reaches its
 * end even without an animator.
 */
#include "game/hero/batman/HeroBatmanHandler.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

namespace {
constexpr double kWindUpSeconds = 0.9;
constexpr float kThrowDistance = 6;
constexpr float kFlightOutSeconds = 0.75f;
constexpr double kCatchSeconds = 0.65;
} // namespace

void HeroBatmanHandler::onStart() {
    // The delay stays as the scene set it: the thrower does not follow the attack level.
    ParentStart();
}

void HeroBatmanHandler::HeroAttackStart() {
    startSequence(BatmanAttack());
    engine().log().info("Attack_calls");
}

Sequence HeroBatmanHandler::BatmanAttack() {
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Attack);
    }
    co_await waitSeconds(kWindUpSeconds);

    if (buzzToThrow && buzzToShow) {
        buzzToThrow->setActive(true);
        buzzToShow->setActive(false);
        // The flight returns to where the hand was at launch, even if the hand moves meanwhile.
        Vec3 launch = buzzToShow->transform().position();
        buzzToThrow->transform().setPosition(launch);
        auto flight = TweenShortcuts::move(
            buzzToThrow->transform(), launch + transform().forward() * kThrowDistance, kFlightOutSeconds);
        // Two loops make one trip out and one back, so the wait lasts 1.5 s and the blade ends at
        // the launch point.
        flight->setEase(Ease::Linear).setLoops(2, LoopType::Yoyo);
        co_await waitTween(flight);
    }

    if (heroAnimator) {
        heroAnimator->setInteger(Animation, kCatch);
    }
    if (buzzToThrow && buzzToShow) {
        buzzToShow->setActive(true);
        buzzToThrow->setActive(false);
    }
    co_await waitSeconds(kCatchSeconds);

    // Has to be reached with or without blades: the charge restarts and the next hero gets its
    // turn through ResetAttackTimer.
    HeroAttackEnd();
}

void HeroBatmanHandler::HeroAttackEnd() {
    ResetAttackTimer();
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Idle);
    }
}

void HeroBatmanHandler::ShootSound() {
    if (soundManager) {
        soundManager->PlaySoundEffect(shootSound, 0.25f);
    }
}

bool HeroBatmanHandler::onAnimationEvent(std::string_view function) {
    if (function != "ShootSound") {
        return false;
    }
    ShootSound();
    return true;
}

} // namespace lf
