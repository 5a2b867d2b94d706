/*
 * Checks when the enemy spawner produces rows, where their enemies stand and which kind each one
 * is. Tests supply level data and choose a level, which starts the waves, then advance game time
 * and inspect the spawned objects and counters. Positions build up across rows in one list, so row
 * checks keep a running start index.
 */
#include <cmath>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/enemy/SpeedController.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

using Type = LevelEnemyData::EnemyType;

class Spawner : public test::GameFixture {
protected:
    // The spawner instance is fetched after boot. Placing it at x 0 lets the expected positions be
    // written as offsets from the centre.
    void SetUp() override {
        boot();
        spawner = EnemySpawner::instance;
        spawner->transform().setPosition({0, 0, 32});
    }
    // The data goes in before the level is set, because setting the level picks its entry from
    // this list. Levels count from 1.
    void useLevels(std::vector<LevelEnemyData> levels, int level = 1) {
        spawner->levelEnemyDataList = std::move(levels);
        spawner->SetEnemyLevel(level);
    }
    // Uses at, so a row with too few enemies throws and fails the test instead of reading past the
    // list.
    std::vector<float> xsOfRow(size_t first, size_t count) {
        std::vector<float> xs;
        for (size_t i = first; i < first + count; ++i) {
            xs.push_back(spawner->allSpawnedEnemies.at(i)->transform().position().x);
        }
        return xs;
    }
    EnemySpawner* spawner = nullptr;
};

TEST_F(Spawner, RowsAreShiftedAndWidenedByTheirRowNumber) {
    LevelEnemyData d;
    d.spawnRate = 2;
    d.enemiesPerRow = 3;
    d.enemySpacing = 0.5f;
    d.offsetEveryNthRow = 2;
    d.rowOffsetAmount = 0.25f;
    d.extraEnemyEveryNthRow = 3;
    useLevels({d});
    struct Row {
        std::vector<float> xs;
    };
    // Row numbers start at 0, which divides by both 2 and 3, so the first row gets an extra enemy
    // and the shift: four enemies centred at -0.75 to 0.75, moved by 0.25. Row 1 gets neither, row
    // 2 only the shift, row 3 only the extra enemy.
    const Row rows[] = {{{-0.5f, 0, 0.5f, 1.0f}},
                        {{-0.5f, 0, 0.5f}},
                        {{-0.25f, 0.25f, 0.75f}},
                        {{-0.75f, -0.25f, 0.25f, 0.75f}}};
    size_t first = 0;
    for (int r = 0; r < 4; ++r) {
        // One spawnRate interval passes per turn, so exactly one new row is due.
        engine->runGameSeconds(2.0);
        frames(1);
        ASSERT_EQ(spawner->rowsProduced(), r + 1);
        auto xs = xsOfRow(first, rows[r].xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], rows[r].xs[i], 1e-4) << "row " << r << " enemy " << i;
        }
        first += rows[r].xs.size();
        EXPECT_EQ(spawner->allSpawnedEnemies.size(), first) << "row " << r;
    }
    for (GameObject* e : spawner->allSpawnedEnemies) {
        EXPECT_FLOAT_EQ(e->transform().position().y, 0);
    }
    EXPECT_EQ(spawner->totalEnemiesSpawnedText->text, "Total Enemies Spawned: 14");
}

TEST_F(Spawner, KindsFollowTheFirstMatchingConditionByRunningNumber) {
    LevelEnemyData d;
    d.spawnRate = 0.01f;
    d.enemiesPerRow = 31;
    // An enemy's running number starts at 0 and must divide by the condition's number. 9 gives
    // Blue and 10 gives Red; 30 divides by both 10 and 3, and Red wins because it is listed first.
    d.spawnConditions = {{Type::Red, 10}, {Type::Blue, 3}, {Type::Green, 1}};
    useLevels({d});
    frames(2);
    ASSERT_GE(spawner->allSpawnedEnemies.size(), 31u);
    const char* expected[] = {"Red",  "Green", "Green", "Blue", "Green", "Green",
                              "Blue", "Green", "Green", "Blue", "Red"};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(spawner->allSpawnedEnemies[i]->name(), std::string(expected[i]) + " Enemy") << i;
    }
    EXPECT_EQ(spawner->allSpawnedEnemies[30]->name(), "Red Enemy");
}

TEST_F(Spawner, RowsComeOnBoostedTimeOnlyAfterTheWavesStart) {
    LevelEnemyData d;
    d.spawnRate = 2;
    // Sets the list directly, without choosing a level, so the waves stay unstarted while five
    // seconds pass.
    spawner->levelEnemyDataList = {d};
    engine->runGameSeconds(5);
    EXPECT_EQ(spawner->rowsProduced(), 0);
    EXPECT_EQ(spawner->totalEnemiesInSceneText->text, "Total Enemies In Scene: 0");

    spawner->SetEnemyLevel(1);
    // Hold the boost for the whole run so the controller keeps the speed at 2.
    auto* speed = SpeedController::instance;
    for (int i = 0; i < 60; ++i) {
        speed->clickButton->click();
        engine->runGameSeconds(0.1);
    }
    // Sixty steps of 0.1 s at speed 2 make 12 s of boosted time, which is six rows at one per 2 s.
    EXPECT_NEAR(spawner->rowsProduced(), 6, 1) << "one row per second of frame time at speed 2";
}

TEST_F(Spawner, EmptyRowsStillCountAndTheLastLevelKeepsTheWavesGoing) {
    LevelEnemyData empty;
    empty.spawnRate = 0.5f;
    empty.enemiesPerRow = 0;
    useLevels({empty, empty, empty}, 3);
    engine->runGameSeconds(2.05);
    EXPECT_GE(spawner->rowsProduced(), 3);
    EXPECT_EQ(spawner->enemiesSpawned(), 0);
    // Level 3 is the last entry, so raising it changes nothing and spawning goes on.
    spawner->IncreaseEnemyLevel();
    EXPECT_EQ(spawner->currentEnemyLevel, 3);
    EXPECT_TRUE(spawner->startedSpawning());
}

TEST_F(Spawner, AResumedLevelUsesItsOwnDataAndASavedLevelPastTheDataIsSafe) {
    LevelEnemyData a, b, c;
    a.enemiesPerRow = 1;
    b.enemiesPerRow = 2;
    c.enemiesPerRow = 5;
    c.spawnRate = 0.1f;
    useLevels({a, b, c}, 3);
    frames(20);
    EXPECT_EQ(spawner->currentLevelEnemyData.enemiesPerRow, 5);
    // Rows come whole and from the third entry only, so the total is a multiple of 5.
    EXPECT_EQ(spawner->enemiesSpawned() % 5, 0);
    // Level 9 has no entry among three, so the last one is used.
    useLevels({a, b, c}, 9);
    EXPECT_EQ(spawner->currentLevelEnemyData.enemiesPerRow, 5);
}

} // namespace
} // namespace lf
