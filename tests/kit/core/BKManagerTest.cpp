/*
 * Exercises the kit's root object through its life: creation from a template, registration of its
 * managers, the launch count, and the opening and closing of games. The fixture's start() leaves
 * the root created but its scene start still to come; the next frame runs that and counts the
 * launch. Tests that depend on this order call start() and frameHeadless() themselves, while the
 * others use launch(). Stored values survive a relaunch, but state kept in the root, such as an
 * open game, does not.
 */
#include "kit/core/BKManager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

using test::KitFixture;

class KitRoot : public KitFixture {};

TEST_F(KitRoot, EveryManagerRegistersInTheRootWhichSurvivesSceneLoads) {
    // Registered so that loadScene(0) below has a scene to switch to.
    engine->addScene("empty", [](Engine&) {});
    ASSERT_NE(launch(), nullptr);
    EXPECT_EQ(BKManager::instance, root);
    EXPECT_EQ(BaseManager::bkManager(), root);
    EXPECT_NE(root->dataManager, nullptr);
    EXPECT_NE(root->mmpManager, nullptr);
    EXPECT_NE(root->noInternetManager, nullptr);
    EXPECT_NE(root->analyticsManager, nullptr);

    engine->loadScene(0);
    // The frame lets the scene change take effect, so a root lost with the old scene would be
    // missing from the checks below.
    engine->frameHeadless();
    EXPECT_EQ(BKManager::instance, root);
    EXPECT_FALSE(root->gameObject().isDestroyed());
}

TEST_F(KitRoot, ASecondCopyGivesWayAtOnceAndLeavesTheFirstUntouched) {
    launch();
    // Both values are taken before the second attempt, so a leftover object or a replaced manager
    // shows up as a difference.
    size_t objects = engine->objectCount();
    BKDataManager* store = root->dataManager;

    EXPECT_EQ(BKBootstrapper::ExecuteBKManager(*engine), nullptr);
    EXPECT_EQ(engine->objectCount(), objects) << "destroyed before the end of the frame";
    EXPECT_EQ(BKManager::instance, root);
    EXPECT_EQ(root->dataManager, store) << "the copy's managers never registered";
    // A copy still alive would reach its scene start in this frame and raise the count to 2.
    engine->frameHeadless();
    EXPECT_EQ(data().GetPlayerLaunchCount(), 1) << "the copy never counted a launch";
}

TEST_F(KitRoot, AReleaseBuildSilencesTheKitBeforeItAnnouncesItself) {
    struct Case {
        bool testBuild;
        BKLogCategories logs;
        bool abDebugLog;
    };
    for (const Case& c : {Case{true, BKLogCategories::TBResourceLoad | BKLogCategories::TBRequests, true},
                          Case{false, BKLogCategories::None, false}}) {
        SCOPED_TRACE(c.testBuild ? "test build" : "release build");
        relaunch();
        // Both passes begin with the same categories and debug flag, so what differs in the root's
        // config comes from testBuild alone.
        config.activeLogs = BKLogCategories::TBResourceLoad | BKLogCategories::TBRequests;
        config.ABDebugLog = true;
        testBuild = c.testBuild;
        launch();
        EXPECT_EQ(BKManager::IsTestBuild(), c.testBuild);
        EXPECT_EQ(root->config().activeLogs, c.logs);
        EXPECT_EQ(root->config().ABDebugLog, c.abDebugLog);
        // Expected in both passes: the announcement is written even when the release build has
        // reduced the categories to None.
        EXPECT_TRUE(engine->log().contains("[Toolbelt] BKManager : Initialize !"));
    }
}

TEST_F(KitRoot, TheLaunchIsCountedAtTheRootsSceneStartNotItsCreation) {
    start();
    EXPECT_EQ(data().GetPlayerLaunchCount(), 0);
    EXPECT_TRUE(engine->prefs().hasKey("TIMESTAMP1")) << "written when the data store is created";
    engine->frameHeadless();
    EXPECT_EQ(data().GetPlayerLaunchCount(), 1);
    EXPECT_TRUE(root->IsFirstTimeAppLaunched());
    // The second launch reads the stored 1 and makes it 2, which also ends the first-time state.
    relaunchKit();
    EXPECT_EQ(root->GetPlayerLaunchCount(), 2);
    EXPECT_FALSE(root->IsFirstTimeAppLaunched());
    EXPECT_EQ(engine->prefs().getInt("BK_PLAYER_LAUNCH_COUNT1"), 2);
}

TEST_F(KitRoot, OnlyTheTwentiethLaunchSendsItsEventWhenTheDispatcherStartsAfterIt) {
    struct Case {
        int launch;
        bool dispatcherAlreadyStarted;
        bool sent;
    };
    // The last case repeats launch 20 with Init() called before the frame that counts the launch,
    // and then no event is expected.
    for (const Case& c :
         {Case{19, false, false}, Case{20, false, true}, Case{21, false, false}, Case{20, true, false}}) {
        SCOPED_TRACE("launch " + std::to_string(c.launch) +
                     (c.dispatcherAlreadyStarted ? ", early init" : ""));
        // Each pass needs an empty event list: launch 21 must not find the event sent by launch 20
        // just before it.
        relaunch();
        // Stored one lower because the frame below adds one: 19 becomes 20 for the second case.
        engine->prefs().setInt("BK_PLAYER_LAUNCH_COUNT1", c.launch - 1);
        start();
        if (c.dispatcherAlreadyStarted) {
            mmp().Init();
        }
        engine->frameHeadless();
        ASSERT_EQ(data().GetPlayerLaunchCount(), c.launch);
        if (!c.dispatcherAlreadyStarted) {
            mmp().Init();
        }
        // Looks for this one event only, so other events in the list would not disturb the result.
        bool sent = std::count(backend->events.begin(), backend->events.end(), "20_game_launch") > 0;
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(KitRoot, SessionHooksOutOfOrderAreIgnored) {
    launch();
    root->OnGameFinished(true, 0);
    EXPECT_EQ(root->gamesFinished(), 0) << "a finish right after start records nothing";

    root->OnGameStarted(5);
    // A start while a game is open changes nothing: the level stays 5 and the game count stays 1.
    root->OnGameStarted(6);
    EXPECT_TRUE(root->HasGameStarted());
    EXPECT_EQ(root->currentLevel(), 5);
    EXPECT_EQ(data().GetPlayerGameCount(), 1);

    root->OnGameFinished(true, 0);
    // The first finish closed the game, so this one has nothing to close and gamesFinished() stays
    // at 1.
    root->OnGameFinished(true, 0);
    EXPECT_FALSE(root->HasGameStarted());
    EXPECT_EQ(root->gamesFinished(), 1);
    EXPECT_EQ(backend->events, std::vector<std::string>{"5_level_reached"})
        << "the finish reports the level of the start it closes";
}

TEST_F(KitRoot, AnOpenGameIsForgottenAcrossARelaunch) {
    launch();
    root->OnGameStarted(3);
    relaunchKit();
    // The open game was held in memory only, so after the relaunch this is a finish without a
    // start. The game count was stored at the start and stays 1.
    root->OnGameFinished(true, 0);
    EXPECT_EQ(root->gamesFinished(), 0);
    EXPECT_EQ(data().GetPlayerGameCount(), 1) << "the count itself is stored";
}

TEST_F(KitRoot, AMissingTemplateIsReportedAndStartsNothing) {
    // Called directly, without the fixture's launch(), so there is no template to build the root
    // from.
    EXPECT_EQ(BKBootstrapper::ExecuteBKManager(*engine), nullptr);
    EXPECT_EQ(BKManager::instance, nullptr);
    EXPECT_FALSE(engine->log().entries().empty());
}

} // namespace
} // namespace lf
