/*
 * Drives a house ad network on a headless engine and compares the journal of its notifications
 * with what each scenario should give. The engine tests install a network with chosen settings,
 * start it and then step frames, because requests return at once and their outcomes arrive on
 * later frames. The journal is shared by all listeners, so it also fixes the order of events
 * across formats. Views are found by object name and pressed through the pointer, as a player
 * would. The last test needs no engine: it reads settings from JSON and checks what is kept,
 * replaced by a default and logged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/core/BKConfigReader.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// The ids differ per format, which lets a test ask one format about a unit that belongs to
// another.
constexpr const char* kInterstitial = "house-interstitial";
constexpr const char* kRewarded = "house-rewarded";
constexpr const char* kBanner = "house-banner";

// A house network on a headless engine (120 frames a second), with every notification written to
// a journal as "<format> <event>".
class HouseAdNetworkTest : public test::EngineFixture {
protected:
    // Call this before initializeSdk(), so that the listeners are in place when the first
    // notification comes, and again after each relaunch(), since the tests install a new network
    // for every launch.
    void install(HouseAdSettings settings, uint64_t seed = 3) {
        auto owned = std::make_unique<HouseAdNetwork>(*engine, settings, seed);
        // Taken before the move below, which leaves the unique_ptr empty. From then on the engine
        // owns the network.
        network = owned.get();
        engine->setAdMediation(std::move(owned));
        network->sdkInitialized.addListener(
            [this](const AdSdkConfiguration&) { journal.push_back("sdk initialised"); });
        watch(network->interstitial, "interstitial");
        watch(network->rewarded, "rewarded");
        watch(network->banner, "banner");
    }

    void watch(AdFormatNotifications& n, std::string format) {
        // Builds one listener per event: the outer lambda fixes the format, the inner one the
        // event text. Everything is captured by value because the listeners outlive this call, and
        // the event pointers refer to string literals.
        auto record = [this, format](const char* event) {
            // The parameter pack lets the same listener fit notifications that pass different
            // arguments after the leading string.
            return [this, format, event](const std::string&, const auto&...) {
                journal.push_back(format + " " + event);
            };
        };
        n.loaded.addListener(record("loaded"));
        n.loadFailed.addListener(record("load failed"));
        n.displayFailed.addListener(record("display failed"));
        n.displayed.addListener(record("displayed"));
        n.hidden.addListener(record("hidden"));
        n.clicked.addListener(record("clicked"));
        n.revenuePaid.addListener(record("revenue"));
        n.receivedReward.addListener(record("reward"));
    }

    // Fill rate 1 and display failure rate 0 take chance out of the outcome, so a journal can be
    // compared entry by entry. Tests copy these values and change the one or two fields they are
    // about.
    static HouseAdSettings reliable() {
        HouseAdSettings s;
        s.fillRate = 1;
        s.displayFailureRate = 0;
        s.loadLatencySeconds = 1;
        s.initFrames = 3;
        s.interstitialCloseAfterSeconds = 2;
        s.rewardedSeconds = 3;
        return s;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frameHeadless();
        }
    }
    // Counts real frames, not game time, so it still advances with timeScale at 0. Adding 0.5
    // rounds to the nearest frame: 2.1 seconds at 120 frames a second is 252.5 before the cast,
    // hence 252 frames.
    void seconds(double s) { frames(static_cast<int>(s * engine->time().effectiveFrameRate() + 0.5)); }

    // Started, initialised and with both full-screen formats loaded.
    void startAndLoad() {
        // Needs install() first. The waits fit reliable(): five frames exceed its three start
        // frames, and two seconds exceed its one-second load.
        network->initializeSdk();
        frames(5);
        network->loadInterstitial(kInterstitial);
        network->loadRewardedAd(kRewarded);
        seconds(2);
        // Drops the start and load entries, so a test sees only what follows its own calls.
        journal.clear();
    }

    bool has(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }

    // Presses the centre of a named button as the player would, then runs that frame.
    bool tap(const char* name) {
        GameObject* object = engine->findObject(name);
        // A missing button gives false instead of a test failure, and no frame is run. Tests use
        // this to check that a button is not there yet.
        if (!object || !object->getComponent<Button>()) {
            return false;
        }
        // The frame runs while the pointer is still down, so whatever the press causes is in the
        // journal when tap() returns.
        engine->input().pressPointer(object->getComponent<RectTransform>()->worldRect().center());
        engine->frameHeadless();
        engine->input().releasePointer();
        return true;
    }

    // Does not own the network. It is valid while the engine given to install() keeps it.
    HouseAdNetwork* network = nullptr;
};

TEST_F(HouseAdNetworkTest, InitialisedIsReportedFramesAfterTheStartAndNeverWithTheFault) {
    install(reliable());
    network->initializeSdk();
    EXPECT_TRUE(journal.empty()) << "never inside the start call";
    // With three start frames nothing may be reported after two, and the report must be there
    // after five. The 60 further frames show that it comes once.
    frames(2);
    EXPECT_TRUE(journal.empty());
    frames(3);
    EXPECT_EQ(journal, std::vector<std::string>{"sdk initialised"});
    frames(60);
    EXPECT_EQ(journal.size(), 1u);

    HouseAdSettings faulty = reliable();
    faulty.fault = HouseAdFault::NeverInit;
    relaunch();
    journal.clear();
    install(faulty);
    network->initializeSdk();
    seconds(5);
    EXPECT_TRUE(journal.empty());
    // A load on a network that never started is still answered, with a failure by the next frame,
    // so a caller is not left waiting.
    network->loadInterstitial(kInterstitial);
    frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"interstitial load failed"});
}

TEST_F(HouseAdNetworkTest, LoadsFinishOnRealTimeEvenWhileTheGameIsFrozen) {
    install(reliable());
    network->initializeSdk();
    frames(5);
    journal.clear();
    // Stops game time. The one-second load must still finish within the two seconds of frames
    // below.
    engine->time().timeScale = 0;
    network->loadInterstitial(kInterstitial);
    EXPECT_FALSE(network->isInterstitialReady(kInterstitial));
    seconds(2);
    EXPECT_EQ(journal, std::vector<std::string>{"interstitial loaded"});
    EXPECT_TRUE(network->isInterstitialReady(kInterstitial));
    EXPECT_FALSE(network->isRewardedAdReady(kInterstitial)) << "a unit answers for its own format only";
}

TEST_F(HouseAdNetworkTest, NoFillAndTheLoadFaultFailLoads) {
    struct Case {
        double fillRate;
        HouseAdFault fault;
    };
    // Two separate ways to fail: nothing to fill with and no fault, then a certain fill with the
    // load fault. Either one must be enough.
    for (Case c : {Case{0, HouseAdFault::None}, Case{1, HouseAdFault::Load}}) {
        relaunch();
        journal.clear();
        HouseAdSettings s = reliable();
        s.fillRate = c.fillRate;
        s.fault = c.fault;
        install(s);
        network->initializeSdk();
        frames(5);
        network->loadRewardedAd(kRewarded);
        seconds(2);
        EXPECT_TRUE(has("rewarded load failed")) << c.fillRate;
        EXPECT_FALSE(network->isRewardedAdReady(kRewarded));
    }
}

TEST_F(HouseAdNetworkTest, InterstitialClosesOnlyAfterItsCloseButtonAppears) {
    install(reliable());
    startAndLoad();
    network->showInterstitial(kInterstitial, "", "");
    EXPECT_TRUE(journal.empty()) << "displayed comes on a later frame";
    EXPECT_FALSE(network->fullScreenClosable());
    // Asked before the ad is closable, so it must do nothing. The exact journal below would show a
    // stray hidden entry.
    network->closeFullScreen();
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"interstitial displayed", "interstitial revenue"}));
    EXPECT_FALSE(engine->findObject("AdCloseButton"));
    EXPECT_FALSE(tap("AdCloseButton"));

    engine->time().timeScale = 0;
    // Just past the two seconds after which the close button appears. Game time is frozen here, so
    // the wait cannot depend on it.
    seconds(2.1);
    ASSERT_TRUE(tap("AdCloseButton"));
    EXPECT_EQ(journal.back(), "interstitial hidden");
    EXPECT_FALSE(engine->findObject("HouseFullScreenAd"));
    EXPECT_FALSE(network->isInterstitialReady(kInterstitial)) << "a shown ad is spent";
    // Extra frames after the close, to show that hidden is not sent a second time.
    frames(10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "interstitial hidden"), 1);
}

TEST_F(HouseAdNetworkTest, RewardComesOnlyWhenTheCountdownRunsOut) {
    for (bool watchToEnd : {false, true}) {
        relaunch();
        journal.clear();
        install(reliable());
        startAndLoad();
        network->showRewardedAd(kRewarded, "", "");
        frames(1);
        ASSERT_TRUE(network->fullScreenClosable()) << "a rewarded ad can be left at any time";
        // The rewarded ad lasts three seconds, so 3.1 runs past the countdown and 1 leaves early.
        seconds(watchToEnd ? 3.1 : 1);
        EXPECT_EQ(engine->findObject("AdRewardEarned") != nullptr, watchToEnd);
        ASSERT_TRUE(tap("AdCloseButton"));
        std::vector<std::string> expected{"rewarded displayed", "rewarded revenue"};
        if (watchToEnd) {
            expected.push_back("rewarded reward");
        }
        // The reward stands before hidden, since the comparison covers the order as well as the
        // entries.
        expected.push_back("rewarded hidden");
        EXPECT_EQ(journal, expected);
    }
}

// With nobody to close them, ads close after their length, a rewarded one with its reward; with a
// player there they wait for the close button.
TEST_F(HouseAdNetworkTest, UnattendedAdsCloseByThemselvesAfterTheirLength) {
    for (bool unattended : {true, false}) {
        SCOPED_TRACE(unattended ? "unattended" : "a player is there");
        relaunch();
        journal.clear();
        install(reliable());
        network->closesUnattended = unattended;
        startAndLoad();
        engine->time().timeScale = 0;
        network->showInterstitial(kInterstitial, "", "");
        // 1.9 seconds is short of the two-second close time. The next 0.3 makes 2.2 and crosses
        // it.
        seconds(1.9);
        EXPECT_FALSE(has("interstitial hidden")) << "not before its close button would show";
        seconds(0.3);
        EXPECT_EQ(has("interstitial hidden"), unattended);
        // Closes the interstitial in the attended run, where it is still up. The rewarded ad below
        // needs this, because only one full-screen ad is shown at a time.
        network->closeFullScreen();
        frames(1);
        journal.clear();
        network->showRewardedAd(kRewarded, "", "");
        // Past the three-second length. The reward is due in both runs, as it depends on the
        // countdown and not on the close.
        seconds(3.2);
        std::vector<std::string> expected{"rewarded displayed", "rewarded revenue", "rewarded reward"};
        if (unattended) {
            expected.push_back("rewarded hidden");
        }
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(HouseAdNetworkTest, FailedDisplaysSpendTheAdAndShowNothing) {
    HouseAdSettings s = reliable();
    s.fault = HouseAdFault::Display;
    install(s);
    startAndLoad();
    network->showInterstitial(kInterstitial, "", "");
    frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"interstitial display failed"});
    // The failed attempt uses up the loaded ad, unlike a show that is refused because another ad
    // is up.
    EXPECT_FALSE(network->isInterstitialReady(kInterstitial));
    EXPECT_FALSE(network->fullScreen());

    // Asking for an ad that is not loaded fails the same way, and so does a second full-screen ad.
    journal.clear();
    network->showRewardedAd("unknown-unit", "", "");
    frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"rewarded display failed"});
}

TEST_F(HouseAdNetworkTest, OneFullScreenAdAtATime) {
    install(reliable());
    startAndLoad();
    network->showInterstitial(kInterstitial, "", "");
    // Called before any frame has run, so the first ad has not yet reported itself displayed. The
    // place must already be taken by the show call itself.
    network->showRewardedAd(kRewarded, "", "");
    frames(1);
    EXPECT_TRUE(has("interstitial displayed"));
    EXPECT_TRUE(has("rewarded display failed"));
    EXPECT_TRUE(network->isRewardedAdReady(kRewarded)) << "the refused ad stays loaded";
}

TEST_F(HouseAdNetworkTest, ShownBannerAppearsInItsStripAndPaysEachLoad) {
    HouseAdSettings s = reliable();
    s.bannerRefreshSeconds = 10;
    install(s);
    network->initializeSdk();
    frames(5);
    network->createBanner(kBanner, BannerPosition::BottomCenter);
    network->setBannerPlacement(kBanner, "MY_BANNER_PLACEMENT");
    network->showBanner(kBanner);
    seconds(2);
    // The journal was not cleared after the start, so the initialised entry comes first. Revenue
    // follows the load of a shown banner.
    EXPECT_EQ(journal, (std::vector<std::string>{"sdk initialised", "banner loaded", "banner revenue"}));
    GameObject* strip = engine->findObject("HouseBanner");
    ASSERT_TRUE(strip);
    Rect r = strip->getComponent<RectTransform>()->worldRect();
    // The strip begins at the bottom edge and is exactly the height that the mediation interface
    // states.
    EXPECT_FLOAT_EQ(r.min.y, 0);
    EXPECT_FLOAT_EQ(r.max.y, AdMediation::kBannerHeightUnits);
    EXPECT_EQ(network->bannerOnScreen()->ad.placement, "MY_BANNER_PLACEMENT");

    // About 13 seconds have now passed since the banner was shown: enough for one ten-second
    // refresh and its one-second load, too few for two.
    seconds(11);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "banner revenue"), 2) << "refreshed";
    ASSERT_TRUE(tap("HouseBanner"));
    EXPECT_EQ(journal.back(), "banner clicked");

    network->hideBanner(kBanner);
    frames(1);
    EXPECT_FALSE(engine->findObject("HouseBanner"));
}

TEST_F(HouseAdNetworkTest, TheSameSeedGivesTheSameFills) {
    // Makes 24 loads on a fresh launch and returns one character for each, F for a fill and a dash
    // for none.
    auto outcomes = [this](uint64_t seed) {
        relaunch();
        journal.clear();
        HouseAdSettings s = reliable();
        s.fillRate = 0.5;
        install(s, seed);
        network->initializeSdk();
        frames(5);
        std::string seen;
        for (int i = 0; i < 24; ++i) {
            network->loadInterstitial(kInterstitial);
            seconds(2);
            seen += network->isInterstitialReady(kInterstitial) ? 'F' : '-';
            if (network->isInterstitialReady(kInterstitial)) {
                // Showing spends the ad, so the next load starts with an empty unit. The 2.2
                // seconds pass the two-second limit, without which closeFullScreen() would have no
                // effect.
                network->showInterstitial(kInterstitial, "", "");
                seconds(2.2);
                network->closeFullScreen();
                frames(1);
            }
        }
        return seen;
    };
    std::string first = outcomes(11);
    EXPECT_EQ(first, outcomes(11));
    // Both outcomes must occur. Otherwise two equal strings would also come from a network that
    // ignores its seed and always fills or never does.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(HouseAdNetworkTest, ConsentFlowAndDebuggerOpenAndClose) {
    install(reliable());
    startAndLoad();
    bool completed = false;
    network->showConsentFlowForExistingUser([&] { completed = true; });
    // Opened while the consent view is up. Each view has its own button, and closing the debugger
    // must leave the consent view in place for the second tap.
    network->showMediationDebugger();
    frames(1);
    ASSERT_TRUE(engine->findObject("HouseMediationDebugger"));
    ASSERT_TRUE(tap("DebuggerCloseButton"));
    EXPECT_FALSE(engine->findObject("HouseMediationDebugger"));
    ASSERT_TRUE(tap("ConsentOkButton"));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(engine->findObject("HouseConsent"));
}

TEST(HouseAdSettingsTest, ReadsMembersAndReportsBadOnes) {
    Log log;
    // Two members are bad in different ways: displayFailureRate is a number out of range and
    // initFrames is text. Each keeps its default and adds one log entry, while the good members
    // around them are still read.
    auto s = HouseAdSettings::read(BKConfigReader(
        nlohmann::json::parse(R"({"fillRate":0.5,"loadLatencySeconds":3,"consentGeography":"gdpr",
                                  "countryCode":"DE","displayFailureRate":2,"initFrames":"x"})"),
        "kit.json", log));
    EXPECT_DOUBLE_EQ(s.fillRate, 0.5);
    EXPECT_DOUBLE_EQ(s.loadLatencySeconds, 3);
    EXPECT_EQ(s.consentGeography, ConsentFlowGeography::Gdpr);
    EXPECT_EQ(s.countryCode, "DE");
    EXPECT_DOUBLE_EQ(s.displayFailureRate, HouseAdSettings{}.displayFailureRate)
        << "out of range keeps the default";
    EXPECT_EQ(s.initFrames, HouseAdSettings{}.initFrames);
    ASSERT_EQ(log.entries().size(), 2u);
    // The message begins with the file name given to the reader and ends with the default that was
    // used instead.
    EXPECT_EQ(log.entries()[0].text, "kit.json: displayFailureRate 2 is outside 0 to 1; using 0.05");

    EXPECT_EQ(HouseAdSettings::parseFault("load"), HouseAdFault::Load);
    EXPECT_EQ(HouseAdSettings::parseFault("display"), HouseAdFault::Display);
    EXPECT_EQ(HouseAdSettings::parseFault("never-init"), HouseAdFault::NeverInit);
    // An unknown name gives no value rather than HouseAdFault::None, so a caller can tell a
    // misspelling from a choice of no fault.
    EXPECT_EQ(HouseAdSettings::parseFault("sometimes"), std::nullopt);
}

} // namespace
} // namespace lf
