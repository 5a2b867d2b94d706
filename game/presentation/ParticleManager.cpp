/*
 * Copies templates into the scene and starts their effects. The two generate methods skip an empty
 * template, then instantiate, place and play the copy and return it without keeping a reference.
 * Coins take a separate path: they are given a target and switched on, and their effects are not
 * started here.
 */
#include "game/presentation/ParticleManager.hpp"

#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/presentation/CoinMoveToTarget.hpp"

namespace lf {

namespace {

// Effects have no play-on-creation of their own, so a placed copy starts its bursts here.
void playEffects(GameObject& copy) {
    std::vector<ParticleEffect*> effects;
    copy.getComponentsInChildren(effects);
    for (ParticleEffect* effect : effects) {
        effect->play();
    }
}

} // namespace

ParticleManager* ParticleManager::instance = nullptr;

void ParticleManager::onCreate() {
    instance = this;
}

void ParticleManager::onDestroy() {
    // A newer manager may already hold the slot, so only the current holder clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

GameObject* ParticleManager::GenerateParticle(const Template& effect, Vec3 position) {
    if (!effect) {
        return nullptr;
    }
    GameObject& copy = engine().instantiate(effect, position, Quat::identity());
    playEffects(copy);
    return &copy;
}

GameObject* ParticleManager::GenerateParticleSelfRotation(const Template& effect, Vec3 position) {
    if (!effect) {
        return nullptr;
    }
    GameObject& copy = engine().instantiate(effect, nullptr);
    copy.transform().setPosition(position);
    playEffects(copy);
    return &copy;
}

void ParticleManager::InstantateCoin(Vec3 position, int32_t count) {
    if (!coin) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        GameObject& copy = engine().instantiate(coin, nullptr);
        copy.transform().setPosition(position);
        // A coin whose template lacks the flight component is still placed, just without a target.
        if (auto* flight = copy.getComponent<CoinMoveToTarget>()) {
            flight->setTarget(coinTarget.get());
        }
        // Comes last, so a coin from a switched-off template wakes with its position and target
        // already set.
        copy.setActive(true);
    }
}

GameObject* ParticleManager::InstantiateCoinParticle(Vec3 position) {
    return GenerateParticle(particle, position);
}

} // namespace lf
