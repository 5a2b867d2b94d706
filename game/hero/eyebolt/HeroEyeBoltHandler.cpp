/*
 * Runs the attack as two animator states. The start sets the clip speed and then the Attack value;
 * the end re-reads the level's values, restarts the attack timer and returns to Idle.
 */
#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"

#include "engine/animation/Animator.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

void HeroEyeBoltHandler::onStart() {
    ParentStart();
    SetVariablesByAttackLevel();
}

void HeroEyeBoltHandler::HeroAttackStart() {
    // Set before the state changes, so the attack clip begins at the current level's speed.
    SetAnimationSpeedByLevel();
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Attack);
    }
}

void HeroEyeBoltHandler::SetAnimationSpeedByLevel() {
    if (heroAnimator) {
        heroAnimator->setFloat("AnimSpeed", entryForLevel(animationSpeedByLevel, GetCurrentAttackLevel(), 1));
    }
}

void HeroEyeBoltHandler::HeroAttackEnd() {
    SetVariablesByAttackLevel();
    ResetAttackTimer();
    if (heroAnimator) {
        heroAnimator->setInteger(Animation, Idle);
    }
}

void HeroEyeBoltHandler::PlayHeroLaserSound() {
    if (soundManager) {
        soundManager->PlaySoundEffect(heroLaserSound, 0.25f);
    }
}

} // namespace lf
