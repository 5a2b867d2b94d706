#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/TemplatePool.hpp"
#include "game/enemy/LevelEnemyData.hpp"

namespace lf {

class AllEnemyMovementManager;
class StageEconomy;
class SpeedController;
class TutorialManager;
class Button;
class Text;
class GameObject;

// Places a row of enemy copies at its own position every few boosted seconds, laid out by the
// current enemy level's data. The first enemy-level purchase starts the waves. Scene singleton.
class EnemySpawner : public Component {
public:
    static EnemySpawner* instance;

    std::vector<Template> enemyPrefabs; // one per EnemyType, at the index of its value
    std::vector<GameObject*> allSpawnedEnemies;
    std::vector<LevelEnemyData> levelEnemyDataList;
    LevelEnemyData currentLevelEnemyData;
    int32_t currentEnemyLevel = 0;
    Button* increaseEnemyLevelButton = nullptr;
    Text* totalEnemiesSpawnedText = nullptr;
    Text* totalEnemiesInSceneText = nullptr;

    void IncreaseEnemyLevel();
    void SetEnemyLevel(int32_t enemyLevel);
    void RemoveEnemyFromList(GameObject* enemy);
    bool startedSpawning() const { return hasStartedSpawning; }
    int32_t rowsProduced() const { return currentRow; }
    int32_t enemiesSpawned() const { return totalEnemiesSpawned; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void SpawnRow();
    LevelEnemyData::EnemyType kindFor(int32_t runningNumber) const;
    // Rows reuse the enemies (and kill popups) that have left, one pool of each per enemy kind.
    struct KindPools {
        std::unique_ptr<TemplatePool> enemies;
        std::unique_ptr<TemplatePool> popups;
    };
    KindPools& poolsFor(size_t kind);
    void writeCountLabel(Text& label, const std::string& prefix, size_t count);

    AllEnemyMovementManager* allEnemyMovementManager = nullptr;
    StageEconomy* stageEconomy = nullptr; // the run economy hits and purchases go to
    SpeedController* speedController = nullptr;
    TutorialManager* tutorialManager = nullptr;
    float timeSinceLastSpawn = 0;
    int32_t currentRow = 0;
    int32_t totalEnemiesSpawned = 0;
    bool hasStartedSpawning = false;
    // The count the in-scene label shows, so the label is rebuilt only when it changes.
    size_t shownEnemiesInScene = SIZE_MAX;
    size_t languageListener = 0;
    // The labels' translated words, kept until the language changes.
    std::string inScenePrefix;
    std::string spawnedPrefix;
    bool labelPrefixesValid = false;
    std::vector<KindPools> kindPools;
};

} // namespace lf
