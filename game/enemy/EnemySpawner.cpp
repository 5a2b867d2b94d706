#include "game/enemy/EnemySpawner.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Noise.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/AllEnemyMovementManager.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/SpeedController.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

EnemySpawner* EnemySpawner::instance = nullptr;

void EnemySpawner::onCreate() {
    instance = this;
    // The in-scene label is rewritten in the new language at the next frame.
    languageListener = I18nManager::Listen([this] { shownEnemiesInScene = SIZE_MAX; });
}

void EnemySpawner::onDestroy() {
    I18nManager::Unlisten(languageListener);
    if (instance == this) {
        instance = nullptr;
    }
}

void EnemySpawner::onStart() {
    if (increaseEnemyLevelButton) {
        increaseEnemyLevelButton->onClick.addListener([this] { IncreaseEnemyLevel(); });
    }
    allEnemyMovementManager = AllEnemyMovementManager::instance;
    stageEconomy = InGameUIManager::sceneEconomy();
    speedController = SpeedController::instance;
    tutorialManager = TutorialManager::Instance;
    if (tutorialManager && !tutorialManager->IsTutorialShown() && increaseEnemyLevelButton) {
        TutorialManager* tutorial = tutorialManager;
        increaseEnemyLevelButton->onClick.addListener([tutorial] { tutorial->ShowTutorial2(); });
    }
}

void EnemySpawner::onFrame() {
    if (!hasStartedSpawning) {
        return;
    }
    float speed = speedController ? speedController->globalSpeed : 1.0f;
    timeSinceLastSpawn += engine().time().deltaTime * speed;
    if (timeSinceLastSpawn >= currentLevelEnemyData.spawnRate) {
        SpawnRow();
        timeSinceLastSpawn = 0;
    }
    if (totalEnemiesInSceneText && allSpawnedEnemies.size() != shownEnemiesInScene) {
        shownEnemiesInScene = allSpawnedEnemies.size();
        totalEnemiesInSceneText->text =
            I18nManager::Translate("Total Enemies In Scene:") + " " + std::to_string(shownEnemiesInScene);
    }
}

LevelEnemyData::EnemyType EnemySpawner::kindFor(int32_t runningNumber) const {
    for (const auto& c : currentLevelEnemyData.spawnConditions) {
        // A frequency below 1 cannot divide anything; such a condition never holds.
        if (c.spawnFrequency >= 1 && runningNumber % c.spawnFrequency == 0) {
            return c.enemyType;
        }
    }
    return LevelEnemyData::EnemyType::Green;
}

void EnemySpawner::SpawnRow() {
    const LevelEnemyData& d = currentLevelEnemyData;
    Vec3 p = transform().position();
    float shift = 0;
    if (d.offsetEveryNthRow >= 1 && currentRow % d.offsetEveryNthRow == 0) {
        shift = d.rowOffsetAmount;
    }
    int32_t n = d.enemiesPerRow;
    if (d.extraEnemyEveryNthRow >= 1 && currentRow % d.extraEnemyEveryNthRow == 0) {
        ++n;
    }
    if (n <= 0) {
        ++currentRow;
        return;
    }
    float x0 = p.x - d.enemySpacing * static_cast<float>(n - 1) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        auto kind = static_cast<size_t>(kindFor(totalEnemiesSpawned));
        float jitter =
            Noise::perlin(static_cast<float>(currentRow + i + 100), static_cast<float>(engine().time().time));
        Vec3 at{shift + (x0 + d.enemySpacing * static_cast<float>(i)), p.y,
                jitter * d.enemyPositionNoise + p.z};
        if (kind >= enemyPrefabs.size()) {
            ++totalEnemiesSpawned;
            continue;
        }
        GameObject& copy = engine().instantiate(enemyPrefabs[kind], at, Quat::identity());
        if (allEnemyMovementManager) {
            if (auto* enemy = copy.getComponent<EnemyManager>()) {
                allEnemyMovementManager->RegisterEnemy(enemy);
            }
        }
        copy.setActive(true);
        allSpawnedEnemies.push_back(&copy);
        ++totalEnemiesSpawned;
    }
    ++currentRow;
    if (totalEnemiesSpawnedText) {
        totalEnemiesSpawnedText->text =
            I18nManager::Translate("Total Enemies Spawned:") + " " + std::to_string(totalEnemiesSpawned);
    }
}

void EnemySpawner::IncreaseEnemyLevel() {
    hasStartedSpawning = true;
    if (currentEnemyLevel >= static_cast<int32_t>(levelEnemyDataList.size())) {
        return;
    }
    currentLevelEnemyData = levelEnemyDataList[currentEnemyLevel];
    ++currentEnemyLevel;
    if (stageEconomy) {
        stageEconomy->buy(UpgradeTrack::EnemyLevel, currentEnemyLevel);
    }
}

void EnemySpawner::SetEnemyLevel(int32_t enemyLevel) {
    currentEnemyLevel = enemyLevel;
    if (!levelEnemyDataList.empty()) {
        // A saved level beyond this scene's data keeps the richest level it has.
        size_t index = enemyLevel <= 0 ? 0 : std::min<size_t>(enemyLevel - 1, levelEnemyDataList.size() - 1);
        currentLevelEnemyData = levelEnemyDataList[index];
    }
    if (enemyLevel != 0) {
        hasStartedSpawning = true;
    }
}

void EnemySpawner::RemoveEnemyFromList(GameObject* enemy) {
    auto it = std::find(allSpawnedEnemies.begin(), allSpawnedEnemies.end(), enemy);
    if (it != allSpawnedEnemies.end()) {
        allSpawnedEnemies.erase(it);
    }
}

} // namespace lf
