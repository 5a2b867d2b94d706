/*
 * Runs a hero's attack cycle: each frame advances the timer, and a ready hero starts one attack.
 * The cycle then waits until ResetAttackTimer ends that attack and restarts the count. The same
 * call activates the next unlocked hero, so heroes join the pattern one after another.
 */
#include "game/hero/HeroAttackManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

void HeroAttackManager::ParentStart() {
    soundManager = SoundManager::instance;
    allHeroManager = AllHeroManager::instance;
}

void HeroAttackManager::onFrame() {
    AttackTimerUpdate();
    // isAttacking keeps a ready hero from starting again on each frame of the same attack.
    if (isReadyForAttack && !isAttacking) {
        isAttacking = true;
        HeroAttackStart();
    }
}

void HeroAttackManager::AttackTimerUpdate() {
    if (!isActivated) {
        return;
    }
    float dt = engine().time().deltaTime;
    // The delay runs down only once the hero is activated. The frame that uses it up adds nothing
    // to the attack timer, which starts counting on the next one.
    if (patternDelay > 0) {
        patternDelay -= dt;
        return;
    }
    if (isAttacking) {
        return;
    }
    timeSinceLastAttack += dt;
    if (timeSinceLastAttack >= timetoAttack) {
        isReadyForAttack = true;
    }
}

void HeroAttackManager::ResetAttackTimer() {
    isReadyForAttack = false;
    timeSinceLastAttack = 0;
    isAttacking = false;
    ActivateNextPatternHeroPattern();
}

void HeroAttackManager::ActivateNextPatternHeroPattern() {
    if (nextHeroActivated || !allHeroManager) {
        return;
    }
    HeroAttackManager* next = allHeroManager->GetNextHeroToActive(this);
    // A locked successor is tried again at the end of each later attack.
    if (next && next->gameObject().activeSelf()) {
        // Done once per hero; nextHeroActivated then spares later attacks the roster search.
        next->isActivated = true;
        nextHeroActivated = true;
    }
}

int32_t HeroAttackManager::GetCurrentAttackLevel() const {
    int32_t level = allHeroManager ? allHeroManager->currentAttackLevel : 0;
    return std::clamp(level, 0, kTopAttackLevel);
}

float HeroAttackManager::entryForLevel(const std::vector<float>& list, int32_t level, float fallback) {
    if (list.empty()) {
        return fallback;
    }
    // Levels past the list use its last entry: with three entries, level 7 reads index 2.
    return list[std::min(static_cast<size_t>(std::max(level, 0)), list.size() - 1)];
}

void HeroAttackManager::SetVariablesByAttackLevel() {
    // Passing the current delay as the fallback leaves it unchanged when the list is empty.
    timetoAttack = entryForLevel(attackDelayByLevel, GetCurrentAttackLevel(), timetoAttack);
}

void HeroAttackManager::PlayHeroAttackUpgradeParticle() {
    if (upgradeAttackSpeedParticle) {
        upgradeAttackSpeedParticle->play();
    }
}

} // namespace lf
