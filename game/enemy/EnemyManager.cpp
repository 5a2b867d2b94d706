/*
 * Takes an enemy from its first hit to its exit. onTrigger applies damage and freezing, and both
 * death and the finish line lead to OnEnemyKilled, which takes the enemy off the spawner's list
 * and out of the march before destroying it. The flag left_ makes that exit happen once.
 */
#include "game/enemy/EnemyManager.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/TemplatePool.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Haptics.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/BrainAnimation.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/hero/HeroKinds.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

void EnemyManager::onStart() {
    allEnemyMovementManager = AllEnemyMovementManager::instance;
    enemySpawner = EnemySpawner::instance;
    stageEconomy = InGameUIManager::sceneEconomy();
    soundManager = SoundManager::instance;
}

void EnemyManager::onTrigger(Collider& other) {
    // Two hits in one physics step must not pay, score or pop up a kill twice.
    if (left_) {
        return;
    }
    const std::string& tag = other.gameObject().tag();
    if (tag == "Finish") {
        OnEnemyKilled(false, false);
    }
    const AttackEffect* effect = HeroKinds::effectOf(tag);
    if (!effect) {
        return;
    }
    enemyHealth -= effect->damage;
    // The longer freeze wins and they do not add up: with 3 seconds left, a new 2 second freeze
    // changes nothing.
    frozenSeconds = std::max(frozenSeconds, effect->freezeSeconds);
    if (enemyHealth <= 0) {
        OnEnemyKilled(true, effect->crushing);
    }
    // Every hit with an effect earns the kill value, while points come only with the kill: value 3
    // and two hits earn 3 twice but score 3 once.
    if (stageEconomy) {
        stageEconomy->earn(enemyKillValue);
    }
}

void EnemyManager::OnEnemyKilled(bool isAttack, bool isSmashAttack) {
    left_ = true;
    // An enemy that reaches the finish comes with isAttack false and leaves without popup, sound,
    // points or haptic tap.
    if (deathParticle && isAttack) {
        Vec3 at = transform().position() + Vec3{0, particleYOffset, 0};
        GameObject& popup = deathParticlePool ? deathParticlePool->take(at, Quat::identity())
                                              : engine().instantiate(deathParticle, at, Quat::identity());
        if (!isSmashAttack && soundManager) {
            soundManager->PlaySoundEffect(deadSound, 0.3f);
        }
        if (stageEconomy) {
            stageEconomy->addPoints(enemyKillValue);
        }
        if (auto* brain = popup.getComponent<BrainAnimation>()) {
            brain->SetDeadValueText(enemyKillValue);
            brain->PlayBrainAnimation(isSmashAttack ? "Brain-2" : "Brain");
        }
        engine().haptics().lightTap();
    }
    if (enemySpawner) {
        enemySpawner->RemoveEnemyFromList(&gameObject());
    }
    // The march skips a destroyed enemy for the rest of the frame anyway; a pooled one, which is
    // only switched off, must leave the march now.
    leaveMarch();
    gameObject().destroy();
}

void EnemyManager::Revive(int32_t health) {
    enemyHealth = health;
    frozenSeconds = 0;
    // While left_ is true, onTrigger ignores every hit.
    left_ = false;
}

void EnemyManager::leaveMarch() {
    // The cached pointer is used only while it is still the current instance, because the manager
    // may have been destroyed first.
    if (allEnemyMovementManager && AllEnemyMovementManager::instance == allEnemyMovementManager) {
        allEnemyMovementManager->RemoveEnemy(this);
    }
}

void EnemyManager::onDestroy() {
    leaveMarch();
}

void EnemyManager::SetEnemyWalkSpeed(float speed) {
    if (!enemyAnimator) {
        return;
    }
    // The slot belongs to one animator, so it is looked up again only when enemyAnimator changes.
    if (walkSpeedOf_ != enemyAnimator) {
        findWalkSpeedSlot();
    }
    enemyAnimator->setFloat(walkSpeedSlot_, std::clamp(speed, 1.0f, 1.5f));
}

void EnemyManager::findWalkSpeedSlot() {
    walkSpeedOf_ = enemyAnimator;
    walkSpeedSlot_ = enemyAnimator->floatSlot("WalkSpeed");
}

} // namespace lf
