#pragma once

#include <vector>

#include "engine/core/Component.hpp"

namespace lf {

class EnemyManager;
class SpeedController;

// Moves every registered enemy down the lane each frame in one loop, at the base speed times the
// global speed, and sets their walk animation speed. Scene singleton.
class AllEnemyMovementManager : public Component {
public:
    static AllEnemyMovementManager* instance;

    std::vector<EnemyManager*> enemies;
    float localSpeed = 1.75f;

    void RegisterEnemy(EnemyManager* enemy) { enemies.push_back(enemy); }
    void RemoveEnemy(EnemyManager* enemy);

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void lookAhead(size_t i) const;

    SpeedController* speedController = nullptr;
};

} // namespace lf
