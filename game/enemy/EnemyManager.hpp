#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"

namespace lf {

class AllEnemyMovementManager;
class EnemySpawner;
class StageEconomy;
class SoundManager;
class Animator;
class TemplatePool;

// One enemy: its health and value, its reaction to hero attacks (the effect their tag stands for)
// and to the end of the lane, and its kill popup. It does not move itself; the movement manager carries it.
class EnemyManager : public Component {
public:
    ClipRef deadSound;
    int32_t enemyKillValue = 1;
    int32_t enemyHealth = 1;
    // Seconds (boosted time) the enemy still stands still after a freezing attack.
    float frozenSeconds = 0;
    Template deathParticle; // the kill popup; carries a BrainAnimation
    Animator* enemyAnimator = nullptr;
    // Where kill popups come from; without one each popup is a new copy of deathParticle.
    TemplatePool* deathParticlePool = nullptr;

    void SetEnemyWalkSpeed(float speed);
    // Counts `seconds` off a freeze; true while the enemy must not march this frame.
    bool HoldsStill(float seconds) {
        if (frozenSeconds <= 0) {
            return false;
        }
        frozenSeconds -= seconds;
        return true;
    }
    // Dead or gone through the finish in this frame, waiting for its end-of-frame destruction.
    bool hasLeft() const { return left_; }
    // A pooled enemy taken again: the health and state of a fresh one.
    void Revive(int32_t health);

protected:
    void onStart() override;
    void onTrigger(Collider& other) override;
    void onDestroy() override;

private:
    void OnEnemyKilled(bool isAttack, bool isSmashAttack);
    void leaveMarch();

    static constexpr float particleYOffset = 0.7f;
    AllEnemyMovementManager* allEnemyMovementManager = nullptr;
    EnemySpawner* enemySpawner = nullptr;
    StageEconomy* stageEconomy = nullptr; // the run economy hits and purchases go to
    SoundManager* soundManager = nullptr;
    // Out of line, so the walk's frame-by-frame setter stays small.
    [[gnu::noinline]] void findWalkSpeedSlot();
    // The "WalkSpeed" slot of enemyAnimator, set every frame.
    Animator* walkSpeedOf_ = nullptr;
    int walkSpeedSlot_ = -1;
    bool left_ = false;
};

} // namespace lf
