/*
 * Follows the game from launch to the end of a run through the preferences, the active scene and
 * the GameManager. Tests store values before boot() to imitate an earlier session, or relaunch to
 * see what was kept. They then call the manager's methods directly and check its state, the log,
 * the sounds and the device counters. Scene numbers run in a ring from 1 to 3 while stage numbers
 * keep counting, and a run can be ended only once.
 */
#include <cstdint>

#include "engine/audio/AudioSource.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/SoundManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

using GameFlow = test::GameFixture;

TEST_F(GameFlow, FirstLaunchStoresTheStartingValuesAndLoadsStageOne) {
    boot();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    struct Expected {
        const char* key;
        int value;
    };
    for (auto [key, value] : {Expected{"sceneNumber", 1},
                              {"stageNumber", 1},
                              {"volume", 1},
                              {"coinCount", 0},
                              {"vibration", 1},
                              {"sound", 1},
                              {"music", 1}}) {
        EXPECT_TRUE(prefs().hasKey(key)) << key;
        EXPECT_EQ(prefs().getInt(key), value) << key;
    }
    // The tutorial step is left unset on a first launch, unlike the keys above that get a starting
    // value.
    EXPECT_FALSE(prefs().hasKey("TutorialStep"));
    EXPECT_TRUE(engine->haptics().enabled());
    EXPECT_EQ(GameManager::instance->gameState, GameState::Running);
    EXPECT_EQ(engine->time().targetFrameRate, 120);
}

TEST_F(GameFlow, StoredValuesSurviveARelaunchAndAStoredZeroStaysZero) {
    boot();
    // The starting value for vibration is 1, so boot must tell a stored 0 from a missing key.
    prefs().setInt("vibration", 0);
    prefs().setInt("stageNumber", 5);
    relaunchAndBoot();
    EXPECT_EQ(prefs().getInt("vibration"), 0);
    EXPECT_FALSE(engine->haptics().enabled());
    EXPECT_EQ(prefs().getInt("stageNumber"), 5);
}

TEST_F(GameFlow, BootRepairsASceneNumberOutsideTheRing) {
    struct Case {
        int stored;
        int loaded;
    };
    // Scenes 1 to 3 form the ring. Numbers above or below it fall back to 1, while 2 and 3 are
    // kept.
    for (auto [stored, loaded] : {Case{4, 1}, {7, 1}, {0, 1}, {-3, 1}, {3, 3}, {2, 2}}) {
        prefs().setInt("sceneNumber", stored);
        prefs().setInt("stageNumber", 9);
        boot();
        EXPECT_EQ(engine->activeSceneIndex(), loaded) << stored;
        EXPECT_EQ(prefs().getInt("sceneNumber"), loaded) << stored;
        EXPECT_EQ(prefs().getInt("stageNumber"), 9) << "the stage number is never repaired";
    }
}

TEST_F(GameFlow, IncrementLevelThenRestartWrapsTheRingAndKeepsCountingStages) {
    prefs().setInt("sceneNumber", 3);
    prefs().setInt("stageNumber", 7);
    boot();
    GameManager::instance->IncrementLevel();
    // The stored number may stand at 4, outside the ring, until the next load wraps it to 1. The
    // stage simply goes from 7 to 8.
    EXPECT_EQ(prefs().getInt("sceneNumber"), 4);
    EXPECT_EQ(prefs().getInt("stageNumber"), 8);
    EXPECT_EQ(prefs().getInt("ResetData"), 1);
    EXPECT_EQ(engine->activeSceneIndex(), 3) << "incrementing loads nothing";

    GameManager::instance->Restart();
    // The waits fall on both sides of the half second: 0.45 is too early, and 0.55 in total is
    // past it. The extra frames give the load time to finish.
    engine->runGameSeconds(0.45);
    EXPECT_EQ(engine->activeSceneIndex(), 3) << "the transition plays for half a second first";
    engine->runGameSeconds(0.1);
    frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_EQ(prefs().getInt("sceneNumber"), 1);
    EXPECT_EQ(prefs().getInt("stageNumber"), 8);
    EXPECT_TRUE(engine->log().contains("Memory Cleared"));
    // The memory clean-up has run once in all, so the first boot did not count towards it.
    EXPECT_EQ(engine->device().gcCount(), 1);
    EXPECT_EQ(engine->device().unloadCount(), 1);
}

TEST_F(GameFlow, OnlyTheFirstEndOfARunCounts) {
    boot();
    GameManager& gm = *GameManager::instance;
    AudioSource& effects = *SoundManager::instance->sound;
    gm.LevelComplete();
    // The second ending is ignored: no log line, no further sound, and the rank change of 100 to
    // 159 keeps its positive sign.
    gm.GameOver();
    EXPECT_EQ(gm.gameState, GameState::LevelComplete);
    EXPECT_GE(gm.updatePlayerRank, 100);
    EXPECT_LE(gm.updatePlayerRank, 159);
    EXPECT_TRUE(engine->log().contains("Level Complete...."));
    EXPECT_FALSE(engine->log().contains("Gameover...."));
    EXPECT_EQ(effects.oneShotCount(), 1);
    EXPECT_EQ(effects.lastOneShotClip(), SoundManager::instance->levelCompleteSound.get());
}

TEST_F(GameFlow, ARunEndsOnceEvenWhenTheGameRunsAgain) {
    boot();
    GameManager& gm = *GameManager::instance;
    gm.GameOver();
    EXPECT_EQ(gm.gameState, GameState::GameOver);
    // A lost run mirrors a won one, with a change between -159 and -100.
    EXPECT_LE(gm.updatePlayerRank, -100);
    EXPECT_GE(gm.updatePlayerRank, -159);
    int stored = prefs().getInt("PlayerRank");
    // Starting again brings back the Running state but not the right to end the run, so neither
    // call below changes the rank or the stage.
    gm.StartTheGame();
    EXPECT_EQ(gm.gameState, GameState::Running);
    gm.GameOver();
    gm.LevelComplete();
    EXPECT_EQ(gm.gameState, GameState::Running) << "the ended run refuses a second end";
    EXPECT_EQ(prefs().getInt("PlayerRank"), stored);
    EXPECT_EQ(prefs().getInt("stageNumber"), 1);
}

TEST_F(GameFlow, AddCoinCountsInTheSceneOnly) {
    boot();
    GameManager::instance->AddCoin(20);
    GameManager::instance->AddCoin(20);
    EXPECT_EQ(GameManager::instance->coinCount, 40);
    // The 40 coins live in the manager only, and the stored count does not follow.
    EXPECT_FALSE(prefs().getInt("coinCount") == 40);
}

TEST_F(GameFlow, AddCoinSaturatesInsteadOfOverflowing) {
    boot();
    GameManager& gm = *GameManager::instance;
    gm.AddCoin(INT32_MAX);
    gm.AddCoin(INT32_MAX);
    EXPECT_EQ(gm.coinCount, INT32_MAX);
    // The limit only caps the sum. Coins can still be taken off afterwards, which gives INT32_MAX
    // - 1.
    gm.AddCoin(-1);
    EXPECT_EQ(gm.coinCount, INT32_MAX - 1);
}

} // namespace
} // namespace lf
