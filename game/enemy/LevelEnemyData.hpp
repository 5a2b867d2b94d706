#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lf {

// The tuning of one enemy level: how often rows come, how they are laid out, and which kinds of
// enemy they hold. Designers' data, read from the stage data files.
struct LevelEnemyData {
    enum class EnemyType : int32_t { Green = 0, Orange = 1, Blue = 2, Purple = 3, Red = 4 };

    struct SpawnCondition {
        EnemyType enemyType = EnemyType::Green;
        int32_t spawnFrequency = 1; // holds for running numbers that are multiples of this
    };

    std::string name;
    float spawnRate = 2;
    int32_t enemiesPerRow = 1;
    float enemySpacing = 0.5f;
    int32_t offsetEveryNthRow = 0;
    float rowOffsetAmount = 0;
    int32_t extraEnemyEveryNthRow = 0;
    float enemyPositionNoise = 0;
    std::vector<SpawnCondition> spawnConditions;
};

} // namespace lf
