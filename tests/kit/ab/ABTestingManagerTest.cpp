/*
 * Checks how a player's A/B sample is drawn, stored and answered. A draw turns a random float into
 * a name with the configured version in front, and the result goes to the preference store, from
 * which later launches answer. An answer holds for the whole run, so the tests seed the store and
 * the configuration before launching, and relaunch to see a change.
 */
#include "kit/ab/ABTestingManager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

class Samples : public test::KitFixture {
protected:
    // The blanks around red exercise trimming: the name comes back as "1-red".
    Samples() { config.ABSamples = {"blue", " red "}; }

    // Launches with the next draw forced to r.
    void launchDrawing(float r) {
        // The float is forced between the start and the first frame, because whoever asks for the
        // sample first triggers the draw.
        start();
        ab().random().forceFloats({r});
        engine->frameHeadless();
    }
};

TEST_F(Samples, TheDrawSplitsTheRangeEvenlyAndOneFallsOutside) {
    struct Case {
        float r;
        const char* sample;
    };
    // Control, blue and red each take a third of the range: 0.2 is below 0.333 and gives control,
    // 0.5 lies in the second third, 0.9 in the last. 1.0 is past the end and gives no sample.
    for (const Case& c : {Case{0.0f, "1-control"}, Case{0.2f, "1-control"}, Case{0.5f, "1-blue"},
                          Case{0.9f, "1-red"}, Case{1.0f, ""}}) {
        SCOPED_TRACE(c.r);
        relaunch();
        engine->prefs().deleteAll();
        launchDrawing(c.r);
        EXPECT_EQ(ab().GetPlayerSample(), c.sample);
        EXPECT_TRUE(engine->prefs().hasKey("BK_PLAYER_SAMPLE1")) << "stored even when empty";
        // The "?" default tells a stored empty string from a missing key.
        EXPECT_EQ(engine->prefs().getString("BK_PLAYER_SAMPLE1", "?"), c.sample);
    }
}

TEST_F(Samples, TheDrawIsMadeAtTheFirstQuestionAndNeverAgain) {
    // With this off, nothing asks for the sample during the start, so the store is still untouched
    // below.
    config.ABDebugLog = false;
    start();
    EXPECT_FALSE(engine->prefs().hasKey("BK_PLAYER_SAMPLE1")) << "nobody asked yet";
    ab().random().forceFloats({0.5f});
    EXPECT_EQ(ab().GetPlayerSample(), "1-blue");
    relaunchKit();
    // A second draw with 0.0 would give "1-control", so the unchanged answer proves that none was
    // made.
    ab().random().forceFloats({0.0f});
    EXPECT_EQ(ab().GetPlayerSample(), "1-blue");
}

TEST_F(Samples, ANoSampleDrawStaysForGoodOnceSamplesAreConfigured) {
    config.ABSamples.clear();
    launch();
    EXPECT_EQ(ab().GetPlayerSample(), "");
    config.ABSamples = {"blue"};
    relaunchKit();
    EXPECT_EQ(ab().GetPlayerSample(), "");
}

TEST_F(Samples, AChangedVersionLeavesAnOldSampleMatchingNothing) {
    engine->prefs().setString("BK_PLAYER_SAMPLE1", "1-blue");
    config.ABVersion = 2;
    launch();
    EXPECT_EQ(ab().GetPlayerSample(), "1-blue");
    EXPECT_FALSE(ab().IsPlayerSample("blue"));
    // The stored text does contain "blue", yet a sample of another version does not count.
    EXPECT_FALSE(ab().IsPlayerSampleContains("blue"));
    EXPECT_EQ(ab().SampleList(), (std::vector<std::string>{"2-control", "2-blue", "2-red"}));
}

TEST_F(Samples, QuestionsAboutTheSampleCountTheVersionPrefix) {
    engine->prefs().setString("BK_PLAYER_SAMPLE1", "1-blue");
    launch();
    EXPECT_TRUE(ab().IsPlayerSample("blue"));
    EXPECT_TRUE(ab().IsPlayerSample(" blue "));
    EXPECT_FALSE(ab().IsPlayerSample("red"));
    // The search covers the whole stored text, so the version digit matches as well as a piece of
    // the name.
    EXPECT_TRUE(ab().IsPlayerSampleContains("1"));
    EXPECT_TRUE(ab().IsPlayerSampleContains("lu"));
    EXPECT_FALSE(ab().IsPlayerSampleContains("red"));
    // With true the name is only trimmed; by default the version is put in front as well.
    EXPECT_EQ(ab().ConvertSample(" red ", true), "red");
    EXPECT_EQ(ab().ConvertSample(" red "), "1-red");
}

TEST_F(Samples, AnswersAreKeptForTheAppRun) {
    engine->prefs().setString("BK_PLAYER_SAMPLE1", "1-blue");
    launch();
    EXPECT_TRUE(ab().IsPlayerSample("blue"));
    // This changes the store behind a manager that has already answered.
    data().SetPlayerSample("1-red");
    EXPECT_TRUE(ab().IsPlayerSample("blue")) << "a new choice counts from the next launch";
    EXPECT_EQ(ab().GetPlayerSample(), "1-blue");
    relaunchKit();
    EXPECT_EQ(ab().GetPlayerSample(), "1-red");
}

// The analytics report the sample the player is treated as, so the service and the panel agree.
TEST_F(Samples, AForcedSampleAnswersOnlyInATestBuildAndIsNotStored) {
    struct Case {
        bool testBuild;
        const char* answer;
    };
    for (const Case& c : {Case{true, "2-red"}, Case{false, "2-blue"}}) {
        SCOPED_TRACE(c.testBuild ? "test build" : "release build");
        relaunch();
        engine->prefs().setString("BK_PLAYER_SAMPLE1", "2-blue");
        config.ABVersion = 2;
        config.ABForcedSample = "red";
        testBuild = c.testBuild;
        launch();
        EXPECT_EQ(ab().GetPlayerSample(), c.answer);
        EXPECT_EQ(root->analyticsManager->appData().game_ab_testing, c.answer);
        // The closing "&" makes the match cover the whole value and not just its beginning.
        EXPECT_NE(root->requestManager->GetUrl("/analytics/session", "a=1")
                      .find(std::string("&game_ab_testing=") + c.answer + "&"),
                  std::string::npos);
        EXPECT_EQ(engine->prefs().getString("BK_PLAYER_SAMPLE1"), "2-blue");
    }
}

TEST_F(Samples, TheDiagnosticLineIsWrittenAtStartInTestBuildsOnly) {
    struct Case {
        bool testBuild;
        bool written;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.testBuild ? "test build" : "release build");
        relaunch();
        engine->prefs().setString("BK_PLAYER_SAMPLE1", "1-red");
        testBuild = c.testBuild;
        launch();
        EXPECT_EQ(engine->log().contains("[AB Testing] : 1-red"), c.written);
    }
}

} // namespace
} // namespace lf
