#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class AllHeroManager;
class ParticleEffect;
class SoundManager;

// Base of every hero: the attack cycle shared by the kinds. A hero waits until it is activated,
// spends its pattern delay once, then charges on frame time until its attack delay is reached; the
// frame tick then starts its kind's attack (HeroAttackStart), which the kind plays and ends
// (ResetAttackTimer), restarting the charge and passing the activation on to the roster's next hero.
class HeroAttackManager : public Component {
public:
    // Attack delay in seconds per attack level 0 to 3 (index capped at 3).
    std::vector<float> attackDelayByLevel;
    // Seconds to charge after an attack ends before the next one starts.
    float timetoAttack = 5;
    ParticleEffect* upgradeAttackSpeedParticle = nullptr;
    // Spent once, right after activation, before the charge starts.
    float patternDelay = 0.5f;
    // The cycle runs; never cleared once set.
    bool isActivated = false;

    // The highest attack level any per-level list is read at; a level above it plays as it.
    static constexpr int32_t kTopAttackLevel = 3;

    // Entry point for scene bindings.
    void ActivateHeroMovement() { isActivated = true; }
    void PlayHeroAttackUpgradeParticle();

    float timeSinceLastAttackSeconds() const { return timeSinceLastAttack; }
    bool readyForAttack() const { return isReadyForAttack; }
    bool attacking() const { return isAttacking; }
    bool hasActivatedNextHero() const { return nextHeroActivated; }
    // Entry `level` of a per-level list; a list shorter than 4 entries repeats its last one.
    static float entryForLevel(const std::vector<float>& list, int32_t level, float fallback);

protected:
    // The shared tick: charges, and starts the kind's attack once ready.
    void onFrame() override;
    // The kind's attack; isAttacking is already set.
    virtual void HeroAttackStart() = 0;
    void ParentStart();
    // One frame of the charge.
    void AttackTimerUpdate();
    // Ends an attack: the charge starts again and the successor is activated if it can be.
    void ResetAttackTimer();
    void ActivateNextPatternHeroPattern();
    // The roster's attack level capped at 3.
    int32_t GetCurrentAttackLevel() const;
    void SetVariablesByAttackLevel();

    bool isAttacking = false;
    SoundManager* soundManager = nullptr;
    AllHeroManager* allHeroManager = nullptr;
    bool isReadyForAttack = false;

private:
    float timeSinceLastAttack = 0;
    bool nextHeroActivated = false;
};

} // namespace lf
