/*
 * Checks the data store from both sides: calls go in through data(), and the results are read back
 * as raw preference keys, as events recorded by the fake backend, or through the store's own
 * getters. The raw keys used here are the plain names with a 1 appended, such as TIMESTAMP1 or
 * MMP_EVENT_3_level_reached1. The kit is already launched when a test body starts, so tests about
 * absent values or a first launch must delete keys first.
 */
#include "kit/core/BKDataManager.hpp"

#include <gtest/gtest.h>

#include "engine/storage/PrefsStore.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

class KitData : public test::KitFixture {
protected:
    KitData() { launch(); }
    // Looked up through the engine at each call, so no reference to the preferences is held across
    // a relaunch.
    PrefsStore& prefs() { return engine->prefs(); }
};

TEST_F(KitData, AbsentNamesReadTheirDefaults) {
    // The first launch draws a sample and picks a language; take them away again.
    prefs().deleteKey("BK_PLAYER_SAMPLE1");
    prefs().deleteKey("LANGUAGE1");
    EXPECT_EQ(data().GetPlayerGameCount(), 0);
    EXPECT_EQ(data().GetPlayerSample(), "");
    EXPECT_FALSE(data().HasPlayerSample());
    EXPECT_EQ(data().GetLanguage(), "EN");
    EXPECT_FALSE(data().HasLanguage());
    EXPECT_EQ(data().GetInterstitialsNb(), 0);
    EXPECT_EQ(data().GetRewardedsNb(), 0);
}

TEST_F(KitData, AStoredEmptySampleStillCountsAsASample) {
    data().SetPlayerSample("");
    EXPECT_TRUE(data().HasPlayerSample());
    // The fallback "none" tells a stored empty string from a missing key: a missing key would give
    // "none" here.
    EXPECT_EQ(prefs().getString("BK_PLAYER_SAMPLE1", "none"), "");
    data().DeletePlayerSample();
    EXPECT_FALSE(data().HasPlayerSample());
}

TEST_F(KitData, TheFirstLaunchTimeIsWrittenOnceAndMeasuredFrom) {
    // The tolerance of 5 seconds allows for time passing between the launch and this check.
    EXPECT_NEAR(prefs().getInt("TIMESTAMP1"), data().GetTimestamp(), 5) << "the system's calendar by default";
    relaunch();
    // Preferences outlive relaunch(), so the old time must go for the next launch to write a new
    // one. The calendar is set before launch() because the time is written as the data store is
    // created.
    prefs().deleteKey("TIMESTAMP1");
    engine->calendar().setUnixSeconds(1'800'000'000);
    launch();
    EXPECT_EQ(prefs().getInt("TIMESTAMP1"), 1'800'000'000);
    engine->calendar().advance(std::chrono::seconds(100));
    EXPECT_EQ(data().GetDiffTimestamp(), 100);
    relaunch();
    engine->calendar().setUnixSeconds(1'800'086'400);
    launch();
    EXPECT_EQ(prefs().getInt("TIMESTAMP1"), 1'800'000'000) << "kept on later launches";
    // One day later: 1,800,086,400 - 1,800,000,000 = 86,400 seconds.
    EXPECT_EQ(data().GetDiffTimestamp(), 86'400);
    prefs().deleteKey("TIMESTAMP1");
    EXPECT_EQ(data().GetDiffTimestamp(), 1'800'086'400) << "absent counts as 0";
}

TEST_F(KitData, LevelMilestonesAreSentOnceAndOnlyForWins) {
    struct Step {
        int level;
        bool win;
        std::vector<std::string> sentSoFar;
    };
    // The expected lists are cumulative, since the backend's events are not cleared between steps.
    // Level 4 is no milestone, and the loss at level 5 does not use up that milestone, so the win
    // after it still sends.
    const std::vector<Step> steps = {
        {3, true, {"3_level_reached"}},
        {3, true, {"3_level_reached"}},
        {4, true, {"3_level_reached"}},
        {5, false, {"3_level_reached"}},
        {5, true, {"3_level_reached", "5_level_reached"}},
        {500, true, {"3_level_reached", "5_level_reached", "500_level_reached"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("level " + std::to_string(s.level) + (s.win ? " won" : " lost"));
        data().IncrementLevelPlayed(s.level, s.win);
        EXPECT_EQ(backend->events, s.sentSoFar);
    }
    EXPECT_EQ(prefs().getInt("MMP_EVENT_3_level_reached1"), 1);
    EXPECT_FALSE(prefs().hasKey("MMP_EVENT_4_level_reached1"));
    relaunchKit();
    data().IncrementLevelPlayed(3, true);
    EXPECT_TRUE(backend->events.empty()) << "the flag outlives the launch";
}

TEST_F(KitData, AdCountersSendTheirMilestonesAtTheListedCounts) {
    for (int i = 0; i < 11; ++i) {
        data().IncrementInterstitialsNb();
    }
    for (int i = 0; i < 7; ++i) {
        data().IncrementRewardedsNb();
    }
    // Each loop passes through its milestones one by one: the 11th interstitial adds no event
    // after the 10th, while the 7 rewardeds send at 2, 5 and 7.
    EXPECT_EQ(data().GetInterstitialsNb(), 11);
    EXPECT_EQ(prefs().getInt("INTERSTITIALS_NB1"), 11);
    EXPECT_EQ(data().GetRewardedsNb(), 7);
    EXPECT_EQ(backend->events, (std::vector<std::string>{"10_interstitials_watched", "2_rewardeds_watched",
                                                         "5_rewardeds_watched", "7_rewardeds_watched"}));
}

TEST_F(KitData, AMilestoneFlagOtherThanOneCountsAsNotSent) {
    data().SetMmpEventSent("7_level_reached", false);
    EXPECT_FALSE(data().IsMmpEventSent("7_level_reached"));
    prefs().setInt("MMP_EVENT_7_level_reached1", 2);
    EXPECT_FALSE(data().IsMmpEventSent("7_level_reached")) << "a stored 2 is not true";
    // Since the stored 2 reads as not sent, this win still sends the milestone.
    data().IncrementLevelPlayed(7, true);
    EXPECT_EQ(backend->events, std::vector<std::string>{"7_level_reached"});
}

} // namespace
} // namespace lf
