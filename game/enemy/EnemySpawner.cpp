/*
 * Spawns enemies row by row at a pace scaled by the global speed, and keeps the list of those in
 * the scene. The enemy level picks the LevelEnemyData that shapes each row; nothing spawns until a
 * level is bought or a nonzero one is set. SpawnRow takes enemies from a pool per kind, registers
 * them with the movement manager and lists them here, and EnemyManager takes them off again
 * through RemoveEnemyFromList.
 */
#include "game/enemy/EnemySpawner.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.hpp"
#include "engine/core/TemplatePool.hpp"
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
    languageListener = I18nManager::Listen([this] {
        // No list can have this size, so onFrame sees a difference and writes the label again. The
        // spawned label gets its new prefix with the next row.
        shownEnemiesInScene = SIZE_MAX;
        labelPrefixesValid = false;
    });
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
    // Listeners run in the order they were added, so the level has already gone up when the
    // tutorial step shows.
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
        // The overshoot is dropped and a frame spawns at most one row: with a spawnRate of 2, a
        // row at 2.1 seconds is followed by another full 2 second wait.
        timeSinceLastSpawn = 0;
    }
    if (totalEnemiesInSceneText && allSpawnedEnemies.size() != shownEnemiesInScene) {
        shownEnemiesInScene = allSpawnedEnemies.size();
        writeCountLabel(*totalEnemiesInSceneText, inScenePrefix, shownEnemiesInScene);
    }
}

LevelEnemyData::EnemyType EnemySpawner::kindFor(int32_t runningNumber) const {
    // The first condition that holds wins, so their order matters. With frequencies 10 and then 5,
    // numbers 0, 10 and 20 take the first kind, 5 and 15 the second, and the rest are Green.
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
    // An interval below 1 switches the offset off, which also keeps the modulo from dividing by
    // zero. An interval of 2 shifts rows 0, 2, 4 and so on.
    if (d.offsetEveryNthRow >= 1 && currentRow % d.offsetEveryNthRow == 0) {
        shift = d.rowOffsetAmount;
    }
    int32_t n = d.enemiesPerRow;
    if (d.extraEnemyEveryNthRow >= 1 && currentRow % d.extraEnemyEveryNthRow == 0) {
        ++n;
    }
    if (n <= 0) {
        // An empty row still counts, so the offset and extra enemy patterns keep their rhythm.
        ++currentRow;
        return;
    }
    // Centres the row on the spawner before the shift: 4 enemies with spacing 1 around x 0 stand
    // at -1.5, -0.5, 0.5 and 1.5.
    float x0 = p.x - d.enemySpacing * static_cast<float>(n - 1) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        auto kind = static_cast<size_t>(kindFor(totalEnemiesSpawned));
        float jitter =
            Noise::perlin(static_cast<float>(currentRow + i + 100), static_cast<float>(engine().time().time));
        Vec3 at{shift + (x0 + d.enemySpacing * static_cast<float>(i)), p.y,
                jitter * d.enemyPositionNoise + p.z};
        if (kind >= enemyPrefabs.size()) {
            // A kind without a prefab leaves a gap in the row but uses up its running number, so
            // later kinds do not move.
            ++totalEnemiesSpawned;
            continue;
        }
        KindPools& pools = poolsFor(kind);
        GameObject& copy = pools.enemies->take(at, Quat::identity());
        auto* enemy = copy.getComponent<EnemyManager>();
        if (enemy) {
            // The popup pool is made from the first enemy of the kind that has a template, and is
            // then shared by the whole kind.
            if (!pools.popups && enemy->deathParticle) {
                pools.popups = std::make_unique<TemplatePool>(engine(), enemy->deathParticle);
            }
            enemy->deathParticlePool = pools.popups.get();
        }
        if (allEnemyMovementManager && enemy) {
            allEnemyMovementManager->RegisterEnemy(enemy);
        }
        // Comes after the pool and the march are set, so the enemy has both when it is switched
        // on.
        copy.setActive(true);
        allSpawnedEnemies.push_back(&copy);
        ++totalEnemiesSpawned;
    }
    ++currentRow;
    if (totalEnemiesSpawnedText) {
        writeCountLabel(*totalEnemiesSpawnedText, spawnedPrefix, static_cast<size_t>(totalEnemiesSpawned));
    }
}

EnemySpawner::KindPools& EnemySpawner::poolsFor(size_t kind) {
    // Grows only when prefabs outnumber the pools, since a resize would invalidate references
    // handed out earlier. The caller must have checked that kind is below enemyPrefabs.size().
    if (kindPools.size() < enemyPrefabs.size()) {
        kindPools.resize(enemyPrefabs.size());
    }
    KindPools& pools = kindPools[kind];
    if (!pools.enemies) {
        pools.enemies = std::make_unique<TemplatePool>(engine(), enemyPrefabs[kind]);
    }
    return pools;
}

void EnemySpawner::writeCountLabel(Text& label, const std::string& prefix, size_t count) {
    if (!labelPrefixesValid) {
        inScenePrefix = I18nManager::Translate("Total Enemies In Scene:");
        spawnedPrefix = I18nManager::Translate("Total Enemies Spawned:");
        labelPrefixesValid = true;
    }
    // Written into the label's own storage, which soon holds the longest count shown.
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    label.text.assign(prefix);
    label.text += ' ';
    label.text.append(digits, end);
}

void EnemySpawner::IncreaseEnemyLevel() {
    hasStartedSpawning = true;
    if (currentEnemyLevel >= static_cast<int32_t>(levelEnemyDataList.size())) {
        return;
    }
    // The level counts from 1 and the list from 0: going from level 2 to 3 loads entry 2, the same
    // entry SetEnemyLevel(3) picks.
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
    // Level 0 loads the first entry but leaves spawning as it was.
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
