/*
 * Follows a stage run from start to win or loss, through the rank screen and into the next match,
 * across relaunches as well. Tests steer the real scenes by pressing buttons and filling the
 * progress bar, then compare stored preferences, the run's phase and the games listed in the
 * analytics session. Clearing the stage doesn't advance it by itself: the press on NextStageButton
 * does that, and NextMatchButton then restarts the scene. Preferences that choose a stage are set
 * before boot, since the boot reads them.
 */
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/StageRun.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/core/BKManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class StageRunFlow : public test::GameFixture {
protected:
    StageRun& run() { return *StageRun::instance; }
    // False when the object isn't found or the click is refused; the && keeps a missing object
    // from being dereferenced.
    bool press(const char* name) {
        GameObject* object = engine->findObject(name);
        return object && object->getComponent<Button>()->click();
    }
    void clearTheStage() {
        InGameUIManager::instance->SetStageSliderCurrentProgressUI(
            InGameUIManager::instance->int_pointsToClearTheStage);
        frames(1);
    }
    // An ASSERT in a void helper leaves only the helper, not the test. The test runs on after a
    // failed press, so the first reported failure is the one to look at.
    void giveUp() {
        engine->runGameSeconds(4); // past the versus screen
        ASSERT_TRUE(press("SettingsButton"));
        frames(2);
        ASSERT_TRUE(press("GiveUpButton"));
    }
    // Runs until the rank screen offers the next match; false when it never does.
    bool waitForNextMatch() {
        // At most 40 steps of half a second, so 20 s of game time.
        for (int i = 0; i < 40 && !engine->findObject("NextMatchButton"); ++i) {
            engine->runGameSeconds(0.5);
        }
        return engine->findObject("NextMatchButton") != nullptr;
    }
    void restartThroughNextMatch() {
        ASSERT_TRUE(waitForNextMatch());
        ASSERT_TRUE(press("NextMatchButton"));
        engine->runGameSeconds(0.6);
        frames(3);
    }
    // The games of the open analytics session as "level STATUS".
    std::vector<std::string> games() {
        // A game keeps its place in the list while its status changes: "5 START" later reads "5
        // WIN" or "5 LOSE" without a second entry.
        std::vector<std::string> out;
        for (const GameData& g : BKManager::instance->analyticsManager->GetSession().games) {
            out.push_back(std::to_string(g.level) + " " + g.status);
        }
        return out;
    }
    const SessionData& session() { return BKManager::instance->analyticsManager->GetSession(); }
};

// A quit at each of these moments of the rank screen after NEXT STAGE (seconds of game time; the
// rank is stored by the scroll after 2 s, the gift check and NEXT MATCH come later).
class WinThenQuit : public StageRunFlow, public testing::WithParamInterface<double> {};

// Runs once for each quit moment. The rank starts at 20000, so a change of 100 must read 19900
// after both launches. The second launch is there to catch a change that is applied again at the
// next start.
TEST_P(WinThenQuit, PaysTheRankChangeOnceAndTheNextLaunchStartsTheNextStage) {
    boot();
    clearTheStage();
    ASSERT_TRUE(press("NextStageButton"));
    // Taken right after the click, because the relaunch below replaces the manager that holds it.
    int change = GameManager::instance->updatePlayerRank;
    ASSERT_GE(change, 100);
    engine->runGameSeconds(GetParam());
    for (int launch = 0; launch < 2; ++launch) {
        relaunchAndBoot();
        EXPECT_EQ(prefs().getInt("stageNumber"), 2) << "launch " << launch;
        EXPECT_EQ(engine->activeSceneIndex(), 2) << "launch " << launch;
        EXPECT_EQ(prefs().getInt("PlayerRank"), 20000 - change) << "launch " << launch;
        EXPECT_EQ(InGameUIManager::instance->int_currentPoints, 0) << "a fresh stage";
        EXPECT_FALSE(InGameUIManager::instance->NextStagePanel->activeSelf());
    }
}

// 0.0 quits straight after the click, before the scroll could store the rank; 30.0 lets the whole
// screen play out first.
INSTANTIATE_TEST_SUITE_P(RankScreenMoments, WinThenQuit, testing::Values(0.0, 1.0, 2.5, 6.0, 30.0));

TEST_F(StageRunFlow, NextMatchAfterAWinRestartsIntoTheNextStageOnly) {
    boot();
    clearTheStage();
    ASSERT_TRUE(press("NextStageButton"));
    EXPECT_EQ(run().phase(), StageRun::Phase::Won);
    // A second Win() is refused and must not push the stage number on, hence the check for 2, not
    // 3, after the restart.
    EXPECT_FALSE(run().Win()) << "a run is won once";
    restartThroughNextMatch();
    EXPECT_EQ(prefs().getInt("stageNumber"), 2);
    EXPECT_EQ(engine->activeSceneIndex(), 2);
    EXPECT_EQ(run().phase(), StageRun::Phase::Running);
}

TEST_F(StageRunFlow, NextStageAfterGivingUpDoesNotAdvanceTheStage) {
    boot();
    giveUp();
    clearTheStage(); // the run plays on, so its bar can still fill
    // The panel is opened by hand, so the test doesn't depend on whether a full bar would show it
    // after a loss.
    InGameUIManager::instance->NextStagePanel->setActive(true);
    frames(1);
    // The result of the press is ignored on purpose: whether or not the click is accepted, the
    // phase has to stay Lost and both numbers at 1.
    press("NextStageButton");
    EXPECT_EQ(run().phase(), StageRun::Phase::Lost);
    EXPECT_EQ(prefs().getInt("stageNumber"), 1);
    EXPECT_EQ(prefs().getInt("sceneNumber"), 1);
}

TEST_F(StageRunFlow, GivingUpRecordsOneLossAndTheRetryOpensANewGame) {
    prefs().setInt("sceneNumber", 2);
    prefs().setInt("stageNumber", 5);
    boot();
    giveUp();
    EXPECT_EQ(games(), (std::vector<std::string>{"5 LOSE"}));
    EXPECT_EQ(session().nb_lose, 1);
    // nb_start is 0 because the one game begun has already ended; the loss is counted in nb_lose
    // instead.
    EXPECT_EQ(session().nb_start, 0);

    restartThroughNextMatch();
    EXPECT_EQ(prefs().getInt("stageNumber"), 5) << "the same stage again";
    EXPECT_EQ(games(), (std::vector<std::string>{"5 LOSE", "5 START"}));

    clearTheStage();
    ASSERT_TRUE(press("NextStageButton"));
    EXPECT_EQ(games(), (std::vector<std::string>{"5 LOSE", "5 WIN"}))
        << "the loss is never reported as a win";
    EXPECT_EQ(session().nb_win, 1);
    EXPECT_EQ(session().nb_lose, 1);
    restartThroughNextMatch();
    // The win moves the stage from 5 to 6, while the earlier loss had led back to 5. Both finished
    // games stay in the list ahead of the new one.
    EXPECT_EQ(games(), (std::vector<std::string>{"5 LOSE", "5 WIN", "6 START"}));
}

TEST_F(StageRunFlow, AStageResumedAfterARelaunchIsReportedAndItsWinReachesTheMilestone) {
    prefs().setInt("sceneNumber", 3);
    prefs().setInt("stageNumber", 3);
    boot();
    InGameUIManager::instance->AddCoin(20);
    relaunchAndBoot();
    // 3 starting coins plus the 20 earned before the relaunch.
    EXPECT_EQ(InGameUIManager::instance->int_CoinCount, 23) << "the saved run goes on";
    EXPECT_TRUE(BKManager::instance->HasGameStarted());
    // The relaunched session lists the resumed stage as a single started game, so its later win
    // has an entry to close.
    EXPECT_EQ(games(), (std::vector<std::string>{"3 START"}));

    clearTheStage();
    ASSERT_TRUE(press("NextStageButton"));
    EXPECT_EQ(games(), (std::vector<std::string>{"3 WIN"}));
    EXPECT_EQ(prefs().getInt("MMP_EVENT_3_level_reached1"), 1);
}

} // namespace
} // namespace lf
