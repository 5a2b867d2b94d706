#include "game/enemy/AllEnemyMovementManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/SpeedController.hpp"

namespace lf {

AllEnemyMovementManager* AllEnemyMovementManager::instance = nullptr;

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

void AllEnemyMovementManager::RemoveEnemy(EnemyManager* enemy) {
    auto it = std::find(enemies.begin(), enemies.end(), enemy);
    if (it != enemies.end()) {
        enemies.erase(it);
    }
}

} // namespace lf
