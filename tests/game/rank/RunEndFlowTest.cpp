/*
 * Gives up a stage through its real buttons and follows the run to the reloaded scene, checking
 * that a loss costs rank but moves neither the scene nor the stage number.
 */
#include "engine/ui/Button.hpp"
#include "game/flow/GameManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

using RunEndFlow = test::GameFixture;

TEST_F(RunEndFlow, GivingUpRanksTheRunDownAndReplaysTheSameStage) {
    // Values other than the first scene and stage make a replay distinguishable from a fresh
    // start.
    prefs().setInt("sceneNumber", 2);
    prefs().setInt("stageNumber", 5);
    boot();
    engine->runGameSeconds(4); // past the versus screen
    engine->findObject("SettingsButton")->getComponent<Button>()->click();
    frames(2);
    ASSERT_TRUE(engine->findObject("GiveUpButton")->getComponent<Button>()->click());
    EXPECT_EQ(GameManager::instance->gameState, GameState::GameOver);
    GameObject* nextMatch = nullptr;
    for (int i = 0; i < 20 && !nextMatch; ++i) {
        engine->runGameSeconds(0.5);
        nextMatch = engine->findObject("NextMatchButton");
    }
    ASSERT_NE(nextMatch, nullptr);
    // A larger number is a worse rank, so the loss is the new rank minus the starting 20000.
    int loss = prefs().getInt("PlayerRank") - 20000;
    EXPECT_GE(loss, 100);
    EXPECT_LE(loss, 159);
    nextMatch->getComponent<Button>()->click();
    engine->runGameSeconds(0.6);
    frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), 2) << "the same stage again";
    EXPECT_EQ(prefs().getInt("stageNumber"), 5);
    EXPECT_EQ(GameManager::instance->gameState, GameState::Running);
}

} // namespace
} // namespace lf
