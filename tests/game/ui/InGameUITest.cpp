/*
 * Plays the in-stage economy of a booted game: coins, upgrade tracks and stage points change
 * through InGameUIManager, and each test compares the labels and buttons with the run file saved
 * in the data folder. Reaching the points target opens the next-stage panel, which leads through
 * the rank screen to a fresh stage. Relaunching checks which run files are resumed, discarded or
 * restored. The manager is looked up again through its instance after a relaunch or scene change,
 * so references taken earlier must not be kept across one.
 */
#include "engine/storage/DataFolder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/DataHolder.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/core/BKManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class RunEconomy : public test::GameFixture {
protected:
    InGameUIManager& run() { return *InGameUIManager::instance; }
    // A file that cannot be decoded comes back as -1 in every field, a value no expectation here
    // accepts, so the comparison fails visibly.
    DataHolder runFile() {
        auto bytes = engine->dataFolder().read("inD");
        EXPECT_TRUE(bytes.has_value());
        return DataHolderFormat::decode(*bytes).value_or(DataHolder{-1, -1, -1, -1, -1});
    }
    // Clears the stage as a player would: the next-stage control, the rank screen, next match.
    void playToTheNextStage() {
        // The points must have reached the stage's target before this is called, since that is
        // what opens the panel holding this button.
        Button* next = engine->findObject("NextStageButton")->getComponent<Button>();
        ASSERT_TRUE(next->click());
        // The rank screen offers its button only after the rank change has played, so this polls
        // in half-second steps for up to ten game seconds.
        for (int i = 0; i < 20 && !engine->findObject("NextMatchButton"); ++i) {
            engine->runGameSeconds(0.5);
        }
        GameObject* nextMatch = engine->findObject("NextMatchButton");
        ASSERT_NE(nextMatch, nullptr) << "the rank screen offers the next match";
        nextMatch->getComponent<Button>()->click();
        engine->runGameSeconds(0.6);
        frames(3);
    }
};

TEST_F(RunEconomy, AFreshStageStartsWithThreeCoinsLevelsZeroAndTheFirstPriceShown) {
    boot();
    EXPECT_EQ(run().int_CoinCount, 3);
    EXPECT_EQ(run().txt_Coin->text, "3");
    EXPECT_EQ(run().txt_CurrentStageText->text, "STAGE 1");
    EXPECT_EQ(run().txt_CurrentEnemyLevel->text, "0");
    EXPECT_EQ(run().txt_CurrentUpgradeAllAttacksLevel->text, "1");
    EXPECT_EQ(run().txt_CurrentAddHeroesLevel->text, "1");
    EXPECT_EQ(run().txt_CurrentStageProgressSlider->text,
              "0/" + InGameUIManager::FormatNumber(run().int_pointsToClearTheStage));
    EXPECT_EQ(runFile(), (DataHolder{3, 0, 0, 0, 0}));
    EXPECT_EQ(prefs().getInt("ResetData"), 0);
    EXPECT_EQ(prefs().getInt("inD"), 1);
    EXPECT_EQ(BKManager::instance->currentLevel(), 1);
    EXPECT_EQ(BKManager::instance->gamesFinished(), 0) << "the first stage reports only its start";
}

TEST_F(RunEconomy, AddCoinNeverGoesBelowZero) {
    boot();
    run().int_CoinCount = 4;
    // 4 - 10 would be -6; the count, its label and the saved file must all show 0 instead.
    run().AddCoin(-10);
    EXPECT_EQ(run().int_CoinCount, 0);
    EXPECT_EQ(run().txt_Coin->text, "0");
    EXPECT_EQ(runFile().int_CoinCount, 0);
}

TEST_F(RunEconomy, ATrackChargesTheLevelItLeavesAndEndsAtItsMaximum) {
    boot();
    InGameUIManager& ui = run();
    // Entry i is the price of leaving level i, so three entries make level 3 the maximum. The
    // coins go 3, less 0 for level 1, plus 7 to 10, less 10 for level 2, plus 25, less 25 for
    // level 3, ending at 0.
    ui.list_IncreaseEnemyLevelCosts = {0, 10, 25};
    ui.SetCurrentEnemyLevelUI(0, true);
    // Adding coins also re-evaluates the buttons, so adding 0 refreshes them without changing the
    // count.
    ui.AddCoin(0);
    EXPECT_TRUE(ui.btn_IncreaseEnemyLevel->interactable);

    ui.SetCurrentEnemyLevelUI(1, false);
    EXPECT_EQ(ui.int_CoinCount, 3) << "the first level costs 0";
    EXPECT_EQ(ui.txt_CurrentEnemyLevel->text, "1");
    EXPECT_EQ(ui.txt_CurrentEnemyLevelCost->text, "10");
    // 3 coins do not cover the next price of 10; the 7 added below reach it exactly, which is
    // enough.
    EXPECT_FALSE(ui.btn_IncreaseEnemyLevel->interactable);
    ui.AddCoin(7);
    EXPECT_TRUE(ui.btn_IncreaseEnemyLevel->interactable);

    ui.SetCurrentEnemyLevelUI(2, false);
    ui.AddCoin(25);
    ui.SetCurrentEnemyLevelUI(3, false);
    EXPECT_EQ(ui.int_CoinCount, 0);
    EXPECT_FALSE(ui.gameobj_Footer_EnemyLevel->activeSelf());
    EXPECT_TRUE(ui.gameobj_Max_EnemyLevel->activeSelf());
    ui.AddCoin(1000);
    EXPECT_FALSE(ui.btn_IncreaseEnemyLevel->interactable) << "a used-up track stays disabled";
    EXPECT_EQ(runFile().int_CurrentEnemyLevel, 3) << "the last purchase is saved like the others";

    // This track's label is one above its level, so level 1 reads 2, while the enemy track shows
    // its level as it is.
    ui.SetUpgradeAllAttacksUI(1, false);
    EXPECT_EQ(ui.txt_CurrentUpgradeAllAttacksLevel->text, "2");
}

TEST_F(RunEconomy, EarnedCoinsAndAPurchaseLandInTheRunFileInOrder) {
    boot();
    InGameUIManager& ui = run();
    ui.list_IncreaseEnemyLevelCosts = {0, 10};
    ui.SetCurrentEnemyLevelUI(0, true);
    ui.AddCoin(5);
    ui.SetCurrentEnemyLevelUI(1, false);
    ui.SetStageSliderCurrentProgressUI(40);
    // Coins are 3 + 5 less the price of 0 for leaving level 0, so 8; the third field is the enemy
    // level and the last the stage points.
    EXPECT_EQ(runFile(), (DataHolder{8, 0, 1, 0, 40}));
}

TEST_F(RunEconomy, StageProgressOpensTheNextStagePanelOnceAtTheTarget) {
    boot();
    InGameUIManager& ui = run();
    ui.int_pointsToClearTheStage = 5000;
    // The slider has its own maximum, so it is set along with the target. Its value stops there at
    // 5000 while the points run on to 5030.
    ui.slider_stage->maxValue = 5000;
    struct Step {
        int add;
        int points;
        const char* label;
        bool open;
    };
    // The argument is an amount to add, not a total, so this lands on 4990 whatever the stage
    // started with. Then 4990 + 9 = 4999 keeps the panel closed although the label already rounds
    // to 5K, 4999 + 11 = 5010 opens it, and 5030 leaves it open.
    ui.SetStageSliderCurrentProgressUI(4990 - ui.int_currentPoints);
    for (auto [add, points, label, open] :
         {Step{9, 4999, "5K/5K", false}, {11, 5010, "5K/5K", true}, {20, 5030, "5K/5K", true}}) {
        ui.SetStageSliderCurrentProgressUI(add);
        EXPECT_EQ(ui.int_currentPoints, points);
        EXPECT_EQ(ui.txt_CurrentStageProgressSlider->text, label);
        EXPECT_EQ(ui.NextStagePanel->activeSelf(), open) << points;
    }
    EXPECT_FLOAT_EQ(ui.slider_stage->value(), 5000.0f);
    EXPECT_TRUE(ui.nextStagePanelActivated());
}

TEST_F(RunEconomy, ASmallTargetShowsCompactProgress) {
    boot();
    InGameUIManager& ui = run();
    // Numbers below a thousand are written out, and 1500 keeps one decimal, so both forms meet in
    // one label.
    ui.int_pointsToClearTheStage = 1500;
    ui.SetStageSliderCurrentProgressUI(300);
    EXPECT_EQ(ui.txt_CurrentStageProgressSlider->text, "300/1.5K");
}

TEST_F(RunEconomy, ARunResumesAfterARelaunchAndTheNextStageStartsFresh) {
    boot();
    run().AddCoin(40);
    run().SetStageSliderCurrentProgressUI(5000);
    relaunchAndBoot();
    EXPECT_EQ(run().int_CoinCount, 43);
    EXPECT_EQ(run().int_currentPoints, 5000);
    EXPECT_TRUE(run().NextStagePanel->activeSelf()) << "a cleared stage shows its panel again";

    // Scene and stage advance separately: from scene 3 the next match goes back to scene 1, while
    // the stage number simply counts on from 3 to 4.
    prefs().setInt("sceneNumber", 3);
    prefs().setInt("stageNumber", 3);
    playToTheNextStage();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_EQ(run().txt_CurrentStageText->text, "STAGE 4");
    EXPECT_EQ(run().int_CoinCount, 3);
    EXPECT_EQ(run().txt_CurrentStageProgressSlider->text,
              "0/" + InGameUIManager::FormatNumber(run().int_pointsToClearTheStage));
    EXPECT_EQ(BKManager::instance->gamesFinished(), 1) << "the resumed stage was reported, so its win counts";
    EXPECT_EQ(BKManager::instance->currentLevel(), 4);
}

TEST_F(RunEconomy, AWinPaysTheRankOnceAndTheKitCountsBothStages) {
    boot();
    // Adding the whole target at once clears the stage from any starting points.
    run().SetStageSliderCurrentProgressUI(run().int_pointsToClearTheStage);
    frames(1);
    int rankBefore = prefs().getInt("PlayerRank", 20000); // stored when the run first ends
    playToTheNextStage();
    // A win lowers the rank number, so the gain is the old rank minus the new one.
    int gain = rankBefore - prefs().getInt("PlayerRank");
    EXPECT_GE(gain, 100);
    EXPECT_LE(gain, 159);
    EXPECT_EQ(run().txt_CurrentStageText->text, "STAGE 2");
    EXPECT_EQ(BKManager::instance->gamesFinished(), 1);
    EXPECT_EQ(BKManager::instance->currentLevel(), 2);
    EXPECT_EQ(prefs().getInt("BK_PLAYER_GAME_COUNT1"), 2) << "both starts reach the kit's store";
}

TEST_F(RunEconomy, RunFileIsDiscardedWithAClearedStoreAndRestoredWhenDamaged) {
    // This file decodes well and must still be dropped. ResetData is 0 before both launches, but
    // the first one has no earlier boot behind it, and a boot is what sets the store's own inD
    // entry to 1.
    std::vector<uint8_t> stale = DataHolderFormat::encode({999, 1, 2, 3, 4});
    ASSERT_TRUE(engine->dataFolder().writeAtomic("inD", stale));
    prefs().setInt("ResetData", 0);
    boot();
    EXPECT_EQ(run().int_CoinCount, 3) << "a run file from before the store was cleared is deleted unread";

    prefs().setInt("ResetData", 0);
    run().AddCoin(10);
    frames(1); // the run file is written at the frame's end
    std::vector<uint8_t> damaged = DataHolderFormat::encode({13, 0, 0, 0, 0});
    // Cutting off the last three bytes makes the file unreadable. The intact file with 13 coins,
    // written at the end of the frame above, becomes the previous generation when this one
    // replaces it.
    damaged.resize(damaged.size() - 3);
    ASSERT_TRUE(engine->dataFolder().writeAtomic("inD", damaged));
    relaunchAndBoot();
    EXPECT_EQ(run().int_CoinCount, 13) << "the previous generation stands in for a damaged file";
    EXPECT_EQ(engine->dataFolder().read("inD.damaged"), damaged)
        << "the damaged file is kept, not overwritten";

    // Without a previous generation an unreadable file is treated like a missing one.
    ASSERT_TRUE(engine->dataFolder().writeAtomic("inD", damaged));
    // The removal has to follow the write, because writing turns the file already there into the
    // backup. With both unusable, the run starts over with 3 coins.
    engine->dataFolder().remove("inD.bak");
    relaunchAndBoot();
    EXPECT_EQ(runFile(), (DataHolder{3, 0, 0, 0, 0}));
}

} // namespace
} // namespace lf
