#include "game/enemy/AllEnemyMovementManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/SpeedController.hpp"

namespace lf {

AllEnemyMovementManager* AllEnemyMovementManager::instance = nullptr;

namespace {
constexpr size_t kComponentLookahead = 8;
constexpr size_t kObjectLookahead = 4;
constexpr size_t kCacheLine = 64;
} // namespace

void AllEnemyMovementManager::onCreate() {
    instance = this;
}

void AllEnemyMovementManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void AllEnemyMovementManager::onStart() {
    speedController = SpeedController::instance;
}

void AllEnemyMovementManager::onFrame() {
    float globalSpeed = speedController ? speedController->globalSpeed : 1.0f;
    float deltaTime = engine().time().deltaTime;
    float step = localSpeed * globalSpeed * deltaTime;
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemyManager* enemy = enemies[i];
        lookAhead(i);
        // Destroyed enemies stay listed until their destruction runs at the end of the frame.
        if (!enemy || enemy->gameObject().isDestroyed()) {
            continue;
        }
        if (enemy->HoldsStill(globalSpeed * deltaTime)) {
            continue;
        }
        Transform& t = enemy->transform();
        t.setLocalPosition(t.localPosition() + Vec3{0, 0, -step});
        enemy->SetEnemyWalkSpeed(globalSpeed);
    }
}

void AllEnemyMovementManager::lookAhead(size_t i) const {
    // The enemies lie all over the heap: their components are asked for a few places ahead and
    // their objects (the flag and the pose read here) a little later, once the component is in.
    if (i + kComponentLookahead < enemies.size() && enemies[i + kComponentLookahead]) {
        __builtin_prefetch(enemies[i + kComponentLookahead]);
    }
    if (i + kObjectLookahead < enemies.size() && enemies[i + kObjectLookahead]) {
        const GameObject* object = &enemies[i + kObjectLookahead]->gameObject();
        __builtin_prefetch(object);
        __builtin_prefetch(reinterpret_cast<const char*>(object) + kCacheLine);
        __builtin_prefetch(reinterpret_cast<const char*>(object) + 2 * kCacheLine);
    }
}

void AllEnemyMovementManager::RemoveEnemy(EnemyManager* enemy) {
    auto it = std::find(enemies.begin(), enemies.end(), enemy);
    if (it != enemies.end()) {
        enemies.erase(it);
    }
}

} // namespace lf
