/*
 * Tests the advertising controller against an SDK that does nothing by itself: it journals the
 * calls it receives, and the tests fire its notifications by hand. A typical test launches the
 * kit, reports the SDK as initialised, lets the interstitial countdown run out and spends the
 * first request, which shows nothing. It then requests an ad and plays the displayed, reward and
 * hidden notifications in the order a real ad would. The results are read from the journal, the
 * time scale, the stored counters and the two images. Time passes only when a test runs frames, so
 * delays and retries can be checked from both sides of their limit.
 */
#include "kit/ads/AdsManager.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Image.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/analytics/SessionData.hpp"
#include "kit/settings/BKSettingsServices.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

constexpr const char* kInterstitial = "unit-i";
constexpr const char* kRewarded = "unit-r";
constexpr const char* kBanner = "unit-b";

// An SDK the test drives by hand: it writes every call to a shared journal and fires the
// notifications it is told to.
class ScriptedSdk : public AdMediation {
public:
    // The journal belongs to the fixture and is held by reference, so its entries can still be
    // read after a relaunch has replaced this object.
    explicit ScriptedSdk(std::vector<std::string>& calls) : calls_(calls) {}

    AdSdkConfiguration configuration{"FR", ConsentFlowGeography::Other};
    // The tests set these flags directly; loading an ad does not change them.
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::function<void()> consentDone;
    std::string userId;

    void setUserId(const std::string& id) override {
        userId = id;
        calls_.push_back("user id");
    }
    void setVerboseLogging(bool verbose) override {
        calls_.push_back(std::string("verbose ") + (verbose ? "on" : "off"));
    }
    void setExtraParameter(const std::string& key, const std::string& value) override {
        calls_.push_back(key + "=" + value);
    }
    void initializeSdk() override { calls_.push_back("initialise"); }
    // Returns the current value on each call, so a test can change the country or geography after
    // the launch.
    AdSdkConfiguration sdkConfiguration() const override { return configuration; }
    void showConsentFlowForExistingUser(std::function<void()> done) override {
        consentDone = std::move(done);
        calls_.push_back("consent flow");
    }
    void showMediationDebugger() override { calls_.push_back("debugger"); }
    void createBanner(const std::string& unit, BannerPosition) override {
        calls_.push_back("create banner " + unit);
    }
    void setBannerPlacement(const std::string&, const std::string& placement) override {
        calls_.push_back("placement " + placement);
    }
    void showBanner(const std::string&) override { calls_.push_back("show banner"); }
    void hideBanner(const std::string&) override { calls_.push_back("hide banner"); }
    void loadInterstitial(const std::string& unit) override { calls_.push_back("load interstitial " + unit); }
    // Journals the question too, which lets a test prove that the SDK was not asked. A const
    // method can do this because the vector is reached through a reference.
    bool isInterstitialReady(const std::string& unit) const override {
        calls_.push_back("ready? interstitial");
        return interstitialReady && unit == kInterstitial;
    }
    void showInterstitial(const std::string&, const std::string&, const std::string&) override {
        calls_.push_back("show interstitial");
    }
    void loadRewardedAd(const std::string& unit) override { calls_.push_back("load rewarded " + unit); }
    // Unlike the interstitial question, this one leaves no entry in the journal.
    bool isRewardedAdReady(const std::string& unit) const override {
        return rewardedReady && unit == kRewarded;
    }
    void showRewardedAd(const std::string&, const std::string&, const std::string&) override {
        calls_.push_back("show rewarded");
    }

private:
    std::vector<std::string>& calls_;
};

// The kit with the advertising controller and its two images on a scripted SDK.
class AdsTest : public test::KitFixture {
protected:
    // Fills in the Android identifiers, the ones the controller reads in these tests; an iOS
    // identifier alone counts as none.
    AdsTest() {
        config.AndroidInterstitial = kInterstitial;
        config.AndroidRewarded = kRewarded;
        config.AndroidBanner = kBanner;
        // Runs while the kit object is being set up, so the controller has both images before it
        // starts. The fixture's pointers then refer to the objects of the latest launch.
        addManagers = [this](GameObject& kit) {
            Engine& e = kit.engine();
            backdrop = &e.createObject("Backdrop", &kit.transform()).addComponent<Image>();
            notice = &e.createObject("Notice", &kit.transform()).addComponent<Image>();
            ads = &kit.addComponent<AdsManager>();
            ads->iBanner = backdrop;
            ads->iInterstitial = notice;
        };
    }

    // Launches the kit; `initialised` also has the SDK report that it is ready.
    void launchAds(bool initialised = true) {
        // The engine takes ownership, so the raw pointer is taken before the move and is good only
        // while the engine keeps this SDK. It has to be installed before the launch, when the
        // controller starts it.
        auto owned = std::make_unique<ScriptedSdk>(journal);
        sdk = owned.get();
        engine->setAdMediation(std::move(owned));
        launch();
        if (initialised) {
            sdk->sdkInitialized.invoke(sdk->configuration);
        }
    }

    // Initialised, both ads loaded, the countdown over and the first request spent.
    void readyToShow() {
        // The order matters: the countdown has to be over and one request used up before a request
        // can show an ad. The journal is cleared last so that tests count only their own calls.
        launchAds();
        sdk->interstitialReady = true;
        sdk->rewardedReady = true;
        // With the interval of 20 seconds this runs 20.1, just past the end of the countdown.
        runUnscaled(config.InterstitialInterval + 0.1);
        ads->ShowInterstitial();
        journal.clear();
    }

    void runUnscaled(double seconds) {
        // Time is turned into a frame count, whatever the time scale is. Adding 0.5 rounds to the
        // nearest frame: at 60 frames a second, 1.4 seconds is 84.5, cut to 84.
        int frames = static_cast<int>(seconds * engine->time().effectiveFrameRate() + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine->frameHeadless();
        }
    }

    // Requesting an ad only adds a journal line here, so a test has to report the display itself.
    // That notification is what freezes time and counts the ad.
    void display(AdFormatNotifications& n, const char* unit) { n.displayed.invoke(unit, AdInfo{}); }
    void hide(AdFormatNotifications& n, const char* unit) { n.hidden.invoke(unit, AdInfo{}); }

    // Matches the whole entry, so "load interstitial" without its unit would count nothing.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), call));
    }
    bool backdropShown() const { return backdrop->gameObject().activeSelf(); }
    bool noticeShown() const { return notice->gameObject().activeSelf(); }
    int warnings() const {
        int n = 0;
        for (const LogEntry& e : engine->log().entries()) {
            // The comparison yields a bool, which adds 1 for a matching entry and 0 for any other.
            n += e.level == LogLevel::Warning && e.text == "[Toolbelt][CONFIG][Ads] not init";
        }
        return n;
    }

    ScriptedSdk* sdk = nullptr;
    AdsManager* ads = nullptr;
    Image* backdrop = nullptr;
    Image* notice = nullptr;
};

TEST_F(AdsTest, WithoutAnyIdentifierOnlyTheWarningIsWritten) {
    config.AndroidInterstitial = config.AndroidRewarded = config.AndroidBanner = "";
    // An identifier for the other platform must not make the controller think it is configured.
    config.IosBanner = "ios-only";
    launchAds(false);
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(journal.empty()) << "the SDK is never touched";
    EXPECT_FALSE(backdropShown());
    EXPECT_FALSE(noticeShown());
    // The launch wrote the first warning, and a banner call without a banner adds another.
    ads->HideBanner(false);
    EXPECT_EQ(warnings(), 2);
    EXPECT_FALSE(ads->ShowRewarded([](bool) {}));
}

TEST_F(AdsTest, StartsTheSdkWithLoggingOnlyInATestBuildThatAsksForIt) {
    struct Case {
        bool testBuild;
        BKLogCategories logs;
        const char* verbose;
        const char* quiet;
    };
    // Verbose output needs both a test build and the mediation log category. The second case lacks
    // the build, the third has the build but a different category.
    for (const Case& c : {Case{true, BKLogCategories::AdMediation, "verbose on", "disable_all_logs=false"},
                          Case{false, BKLogCategories::AdMediation, "verbose off", "disable_all_logs=true"},
                          Case{true, BKLogCategories::TBRequests, "verbose off", "disable_all_logs=true"}}) {
        relaunch();
        // The journal outlives the relaunch, so entries of the previous case have to go before the
        // exact comparison below.
        journal.clear();
        testBuild = c.testBuild;
        config.activeLogs = c.logs;
        launchAds(false);
        // Comparing the whole journal fixes the order: user id and log settings have to reach the
        // SDK before it is initialised.
        EXPECT_EQ(journal, (std::vector<std::string>{"user id", c.verbose, c.quiet, "initialise"}));
        EXPECT_EQ(sdk->sdkInitialized.listenerCount(), 1u);
        EXPECT_EQ(sdk->userId, root->requestManager->GetDeviceKey())
            << "the hashed key, never the machine's id";
    }
}

TEST_F(AdsTest, InitialisedSdkStartsAttributionThenBannerInterstitialAndRewarded) {
    launchAds(false);
    // The attribution start is written to the same journal, so its place among the SDK calls can
    // be checked.
    mmp().OnMmpsInit.addListener([this] { journal.push_back("attribution started"); });
    journal.clear();
    sdk->sdkInitialized.invoke(sdk->configuration);
    EXPECT_EQ(journal, (std::vector<std::string>{"attribution started", "create banner unit-b",
                                                 "placement MY_BANNER_PLACEMENT", "show banner",
                                                 "load interstitial unit-i", "load rewarded unit-r"}));
    EXPECT_EQ(backend->initCount, 1);
    EXPECT_TRUE(backdropShown());
    // The banner has been created and shown, but it counts as shown only after its loaded
    // notification.
    EXPECT_FALSE(ads->IsBannerShown()) << "nothing loaded yet";
    sdk->banner.loaded.invoke(kBanner, AdInfo{});
    EXPECT_TRUE(ads->IsBannerShown());
    EXPECT_FALSE(noticeShown());
}

TEST_F(AdsTest, BannerNeedsItsIdentifierAndUseBanners) {
    struct Case {
        const char* banner;
        const char* interstitial;
        bool useBanners;
        bool created;
    };
    // The first case has no identifier at all, the second has one but banners are switched off,
    // and the third has banners on without an identifier. The last shows that a banner identifier
    // is enough without an interstitial one.
    for (const Case& c : {Case{"", "", false, false}, Case{kBanner, kInterstitial, false, false},
                          Case{"", kInterstitial, true, false}, Case{kBanner, "", true, true}}) {
        SCOPED_TRACE(std::string(c.banner) + "/" + c.interstitial + (c.useBanners ? " banners" : " none"));
        relaunch();
        journal.clear();
        config.AndroidBanner = c.banner;
        config.AndroidInterstitial = c.interstitial;
        config.UseBanners = c.useBanners;
        launchAds();
        EXPECT_EQ(count("create banner unit-b"), c.created ? 1 : 0);
        EXPECT_EQ(backdropShown(), c.created);
        // The case without identifiers has already warned at launch, so only the difference made
        // by HideBanner is compared.
        int before = warnings();
        ads->HideBanner(true);
        EXPECT_EQ(warnings() - before, c.created ? 0 : 1);
    }
}

TEST_F(AdsTest, HideBannerTakesTheBackdropAlong) {
    launchAds();
    ads->HideBanner(true);
    EXPECT_EQ(journal.back(), "hide banner");
    EXPECT_FALSE(backdropShown());
    EXPECT_FALSE(ads->IsBannerShown());
    ads->HideBanner(false);
    EXPECT_EQ(journal.back(), "show banner");
    EXPECT_TRUE(backdropShown());
}

TEST_F(AdsTest, BackdropFollowsTheOverrideAtOnceOrElseTheConfiguration) {
    const Color clear{0, 0, 0, 0}, white{1, 1, 1, 1};
    struct Case {
        bool configured;
        BooleanOverride override;
        Color expected;
    };
    // An override wins over the configuration in both directions, and NoOverride falls back to it.
    // In the first case a transparent backdrop is configured, but the False override turns it
    // opaque white.
    for (const Case& c :
         {Case{true, BooleanOverride::False, white}, Case{false, BooleanOverride::True, clear},
          Case{true, BooleanOverride::NoOverride, clear}, Case{false, BooleanOverride::NoOverride, white}}) {
        relaunch();
        nlohmann::json j = {{"TransparentBannerBackground", c.configured}};
        // This replaces the whole configuration, including what the constructor set, so the banner
        // identifier has to be filled in again afterwards.
        config = BKConfig::fromJson(j, "kit.json", engine->log());
        config.AndroidBanner = kBanner;
        launchAds();
        EXPECT_EQ(backdrop->color.a, c.configured ? 0 : 1) << "set from the configuration first";
        ads->setBannerTransparencyOverride(c.override);
        EXPECT_EQ(backdrop->color.r, c.expected.r);
        EXPECT_EQ(backdrop->color.a, c.expected.a);
    }
}

TEST_F(AdsTest, TheFirstRequestOfARunOnlyEnablesTheNextEvenWhenForced) {
    launchAds();
    sdk->interstitialReady = true;
    // Longer than the 20 second countdown, so the refusal below can only come from the rule about
    // the first request.
    runUnscaled(21);
    int calls = 0;
    // The arguments are the callback, a delay of -1, which shows no notice, and true to force the
    // request.
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++calls; }, -1, true));
    EXPECT_EQ(calls, 1) << "the callback runs at once";
    EXPECT_EQ(count("show interstitial"), 0);
    EXPECT_TRUE(ads->ShowInterstitial([&] { ++calls; }, -1, true));
    EXPECT_EQ(count("show interstitial"), 1);
    EXPECT_EQ(calls, 1) << "a shown ad calls back when it closes";
}

TEST_F(AdsTest, IsInterstitialAsksTheSdkLastAndOnlyWhenEverythingElseHolds) {
    launchAds();
    sdk->interstitialReady = true;
    journal.clear();
    EXPECT_FALSE(ads->IsInterstitial(true)) << "no request made yet";
    EXPECT_EQ(count("ready? interstitial"), 0);
    // Uses up the first request although the countdown is still running; the forced question below
    // can then succeed.
    ads->ShowInterstitial();
    journal.clear();
    EXPECT_FALSE(ads->IsInterstitial(false)) << "countdown running";
    EXPECT_EQ(count("ready? interstitial"), 0);
    // Forcing skips the countdown, so now the SDK's own answer decides, and it is asked exactly
    // once.
    EXPECT_TRUE(ads->IsInterstitial(true));
    EXPECT_EQ(count("ready? interstitial"), 1);
}

TEST_F(AdsTest, DelayDecidesTheNoticeAndWhenTheAdIsShown) {
    struct Case {
        float delay;
        bool notice;
        bool shownAtOnce;
    };
    // Zero shows the notice and the ad together, a negative delay leaves the notice out, and 1.5
    // shows the notice first and the ad after that many seconds.
    for (const Case& c : {Case{0, true, true}, Case{-1, false, true}, Case{1.5f, true, false}}) {
        SCOPED_TRACE(c.delay);
        relaunch();
        journal.clear();
        readyToShow();
        EXPECT_TRUE(ads->ShowInterstitial({}, c.delay));
        EXPECT_EQ(noticeShown(), c.notice);
        EXPECT_EQ(count("show interstitial"), c.shownAtOnce ? 1 : 0);
        if (c.shownAtOnce) {
            continue;
        }
        engine->time().timeScale = 0;
        // Three frozen seconds are twice the delay, so an unscaled timer would already have fired.
        runUnscaled(3);
        EXPECT_EQ(count("show interstitial"), 0) << "game time does not pass while frozen";
        engine->time().timeScale = 1;
        // This brings game time to 1.4 of the 1.5 seconds; the next 0.2 carries it to 1.6 and over
        // the limit.
        runUnscaled(1.4);
        EXPECT_EQ(count("show interstitial"), 0);
        runUnscaled(0.2);
        EXPECT_EQ(count("show interstitial"), 1);
    }
}

TEST_F(AdsTest, DuringTheCountdownOnlyAForcedRequestShows) {
    readyToShow();
    // Closing an interstitial starts the countdown again, so playing both notifications is enough
    // to get into it without a request.
    display(sdk->interstitial, kInterstitial);
    hide(sdk->interstitial, kInterstitial);
    journal.clear();
    int calls = 0;
    // A refused request runs its callback at once, so a caller waiting for the ad to finish is not
    // left hanging.
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ads->ShowInterstitial([&] { ++calls; }, -1, true));
    EXPECT_EQ(count("show interstitial"), 1);
}

TEST_F(AdsTest, ADisplayedInterstitialFreezesTimeCountsAndClosingRestoresEverything) {
    readyToShow();
    // A value other than 1 shows that closing puts back the earlier scale and does not simply set
    // normal speed.
    engine->time().timeScale = 0.5f;
    int calls = 0;
    ASSERT_TRUE(ads->ShowInterstitial([&] { ++calls; }, 0));
    display(sdk->interstitial, kInterstitial);
    EXPECT_TRUE(ads->interstitialVisible());
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_TRUE(ads->analyticsStatus().IsInterstitialOrRewardedVisible()) << "what the analytics reads";
    EXPECT_EQ(engine->time().timeScale, 0);
    EXPECT_EQ(data().GetInterstitialsNb(), 1);

    hide(sdk->interstitial, kInterstitial);
    EXPECT_FALSE(ads->interstitialVisible());
    EXPECT_EQ(engine->time().timeScale, 0.5f);
    EXPECT_EQ(journal.back(), "load interstitial unit-i");
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(ads->delayInterstitial(), 20);
    // A second hidden notification without a new request calls the same callback again, so callers
    // must be ready for more than one call.
    hide(sdk->interstitial, kInterstitial);
    EXPECT_EQ(calls, 2) << "the callback is kept after it ran";
}

TEST_F(AdsTest, TheCountdownRestartsAtTheIntervalOrTheOverrideAndRunsWhileFrozen) {
    // A negative value means no override, so -1 gives the configured 20 seconds. Zero is a real
    // override and ends the countdown at once.
    for (float override : {-1.0f, 5.0f, 0.0f}) {
        SCOPED_TRACE(override);
        relaunch();
        readyToShow();
        ads->delayInterstitialOverride = override;
        ASSERT_TRUE(ads->ShowInterstitial());
        display(sdk->interstitial, kInterstitial);
        hide(sdk->interstitial, kInterstitial);
        EXPECT_FLOAT_EQ(ads->delayInterstitial(), override >= 0 ? override : 20);
    }
    // The last pass used the override 0, so the countdown starts from 0 here. It may step below by
    // one frame and then has to stop: at 60 frames a second that allows about -0.0168.
    engine->time().timeScale = 0;
    runUnscaled(2);
    EXPECT_LT(ads->delayInterstitial(), 0.01f) << "unscaled time drives it";
    EXPECT_GT(ads->delayInterstitial(), -1.0f / engine->time().effectiveFrameRate() - 1e-4f)
        << "stops within one frame below 0";
    ads->delayInterstitialOverride = 5;
    ads->ResetInterstitialDelay();
    runUnscaled(2);
    // 5 seconds less 2 leaves 3; the tolerance is a little more than one frame at 60 a second.
    EXPECT_NEAR(ads->delayInterstitial(), 3, 0.02);
}

TEST_F(AdsTest, TheTenthInterstitialSendsItsMilestoneOnce) {
    readyToShow();
    // One round past the tenth, so an event that was sent again on later ads would be counted
    // twice.
    for (int i = 0; i < 11; ++i) {
        display(sdk->interstitial, kInterstitial);
        hide(sdk->interstitial, kInterstitial);
    }
    EXPECT_EQ(data().GetInterstitialsNb(), 11);
    EXPECT_EQ(std::count(backend->events.begin(), backend->events.end(), "10_interstitials_watched"), 1);
}

TEST_F(AdsTest, ARewardedAdGrantsOnlyWhenTheRewardCameBeforeItClosed) {
    for (bool rewarded : {false, true}) {
        relaunch();
        readyToShow();
        engine->time().timeScale = 1;
        std::vector<bool> answers;
        // The count is compared with its value before this ad, so the check holds whatever the
        // store already contains.
        int shown = data().GetRewardedsNb();
        ASSERT_TRUE(ads->ShowRewarded([&](bool r) { answers.push_back(r); }));
        EXPECT_EQ(journal.back(), "show rewarded");
        display(sdk->rewarded, kRewarded);
        EXPECT_TRUE(ads->rewardedVisible());
        EXPECT_EQ(engine->time().timeScale, 0);
        EXPECT_EQ(data().GetRewardedsNb(), shown + 1);
        if (rewarded) {
            // The reward arrives while the ad is still open. It only has an effect when the ad
            // closes, which is when the callback gets its single answer.
            sdk->rewarded.receivedReward.invoke(kRewarded, AdReward{}, AdInfo{});
        }
        hide(sdk->rewarded, kRewarded);
        EXPECT_EQ(answers, std::vector<bool>{rewarded});
        EXPECT_EQ(engine->time().timeScale, 1);
        EXPECT_EQ(journal.back(), "load rewarded unit-r");
    }
}

TEST_F(AdsTest, ARewardedRequestWithoutAnAdAnswersFalseAtOnceAndKeepsTheCallback) {
    launchAds();
    std::vector<bool> answers;
    EXPECT_FALSE(ads->ShowRewarded([&](bool r) { answers.push_back(r); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The callback has already answered false, but it stays set on the controller.
    ASSERT_TRUE(ads->aRewarded);
    EXPECT_EQ(count("show rewarded"), 0);
}

TEST_F(AdsTest, ARewardedAdRestartsTheCountdownByTheResetRule) {
    struct Case {
        bool configured;
        BooleanOverride override;
        bool restarts;
    };
    // The override decides when there is one, otherwise the configured value does. The last two
    // cases set the two against each other.
    for (const Case& c :
         {Case{false, BooleanOverride::NoOverride, false}, Case{true, BooleanOverride::NoOverride, true},
          Case{false, BooleanOverride::True, true}, Case{true, BooleanOverride::False, false}}) {
        relaunch();
        config.rewardedResetDelay = c.configured;
        readyToShow();
        ads->rewardedResetDelayOverride = c.override;
        // No frame runs between this reading and the comparison, so a countdown that was not
        // restarted still has exactly this value.
        float before = ads->delayInterstitial();
        ads->ShowRewarded([](bool) {});
        display(sdk->rewarded, kRewarded);
        hide(sdk->rewarded, kRewarded);
        EXPECT_FLOAT_EQ(ads->delayInterstitial(), c.restarts ? 20 : before);
    }
}

TEST_F(AdsTest, LoadFailuresRetryAfterTwoSecondsOfGameTime) {
    struct Case {
        // A pointer to member picks the interstitial or rewarded notifications, so both formats go
        // through the same steps.
        AdFormatNotifications ScriptedSdk::*format;
        const char* unit;
        const char* load;
    };
    for (const Case& c : {Case{&ScriptedSdk::interstitial, kInterstitial, "load interstitial unit-i"},
                          Case{&ScriptedSdk::rewarded, kRewarded, "load rewarded unit-r"}}) {
        relaunch();
        launchAds();
        journal.clear();
        (sdk->*c.format).loadFailed.invoke(c.unit, AdErrorInfo{204, "No fill"});
        EXPECT_EQ(count(c.load), 0);
        engine->time().timeScale = 0;
        // Five seconds is well over the two second wait, so a retry timed on unscaled time would
        // show up here.
        runUnscaled(5);
        EXPECT_EQ(count(c.load), 0) << "not while the game is frozen";
        engine->time().timeScale = 1;
        // 1.9 seconds is just short of the wait; the 0.2 after it makes 2.1 and the load must have
        // happened.
        runUnscaled(1.9);
        EXPECT_EQ(count(c.load), 0);
        runUnscaled(0.2);
        EXPECT_EQ(count(c.load), 1);
    }
}

TEST_F(AdsTest, ADisplayFailureReloadsAtOnceAndLeavesTheRestAsItWas) {
    readyToShow();
    int calls = 0;
    ASSERT_TRUE(ads->ShowInterstitial([&] { ++calls; }, 1.5f));
    // Runs past the 1.5 second delay, so the SDK has been asked to show the ad before it reports
    // the failure.
    runUnscaled(1.6);
    sdk->interstitial.displayFailed.invoke(kInterstitial, AdErrorInfo{}, AdInfo{});
    EXPECT_EQ(journal.back(), "load interstitial unit-i");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(noticeShown()) << "until the next interstitial closes";
    // Time freezes on the displayed notification, which was not sent, so there is nothing to
    // restore.
    EXPECT_EQ(engine->time().timeScale, 1);

    std::vector<bool> answers;
    ads->ShowRewarded([&](bool r) { answers.push_back(r); });
    sdk->rewarded.displayFailed.invoke(kRewarded, AdErrorInfo{}, AdInfo{});
    EXPECT_EQ(journal.back(), "load rewarded unit-r");
    // A failed display gives neither true nor false, so the caller gets no answer from it.
    EXPECT_TRUE(answers.empty());
}

TEST_F(AdsTest, GdprUsersGetTheConsentFlowAndEveryoneElseThePrivacyPage) {
    struct Case {
        ConsentFlowGeography geography;
        bool consentFlow;
    };
    for (const Case& c : {Case{ConsentFlowGeography::Gdpr, true}, Case{ConsentFlowGeography::Other, false},
                          Case{ConsentFlowGeography::Unknown, false}}) {
        relaunch();
        journal.clear();
        config.privacyPolicyUrl = "https://games.example/privacy-policy";
        launchAds();
        // Changed after the SDK reported itself ready, so the choice has to rest on the
        // configuration read when DisplayGDPR is called.
        sdk->configuration.consentFlowUserGeography = c.geography;
        ads->DisplayGDPR();
        EXPECT_EQ(count("consent flow"), c.consentFlow ? 1 : 0);
        const auto& urls = engine->device().openedUrls();
        EXPECT_EQ(urls, c.consentFlow ? std::vector<std::string>{}
                                      : std::vector<std::string>{"https://games.example/privacy-policy"});
    }
    EXPECT_EQ(ads->GetAppTrackingStatus(), "");
}

TEST_F(AdsTest, TheKitPanelsPrivacyButtonAndDelayToolReachTheController) {
    launchAds();
    BKSettingsServices services(*engine);
    // The services object is given only the engine and has to find the controller through it.
    services.setInterstitialDelayOverride(5);
    EXPECT_EQ(ads->delayInterstitialOverride, 5);
    services.displayGDPR();
    EXPECT_EQ(engine->device().openedUrls(), std::vector<std::string>{AdsManager::DATA_PRIVACY_URL});
}

// The house network reports "initialised" frames after the start, so the root's scene start has
// subscribed its twentieth-launch handler to the attribution dispatcher by then.
TEST_F(AdsTest, TheTwentiethLaunchEventIsSentWhenTheHouseNetworkStarts) {
    // Nineteen launches are stored, so the launch below is the twentieth.
    engine->prefs().setInt("BK_PLAYER_LAUNCH_COUNT1", 19);
    HouseAdSettings settings;
    settings.initFrames = 2;
    // The house network takes the place of the scripted SDK, so the fixture's sdk pointer stays
    // null in this test.
    engine->setAdMediation(std::make_unique<HouseAdNetwork>(*engine, settings, 1));
    launch();
    EXPECT_TRUE(backend->events.empty());
    // Half a second is about 30 frames at 60 a second, well past the two the network waits. Before
    // that no event may have been sent.
    runUnscaled(0.5);
    EXPECT_EQ(backend->initCount, 1);
    EXPECT_EQ(backend->events, std::vector<std::string>{"20_game_launch"});
}

// The address is a public setting any code may change; the opener only ever gets a secure page.
TEST_F(AdsTest, ThePrivacyPageOpensOnlyAtASecureAddress) {
    launchAds();
    // Plain http, a different scheme and an empty address are all refused, and each refusal leaves
    // its message as the newest log entry.
    for (const char* address : {"http://games.example/privacy-policy", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        AdsManager::DATA_PRIVACY_URL = address;
        ads->DisplayGDPR();
        EXPECT_TRUE(engine->device().openedUrls().empty());
        EXPECT_NE(engine->log().entries().back().text.find("not an https:// address"), std::string::npos);
    }
    // The address is shared by the class, not held by the controller, so the same controller opens
    // the page once the address is right.
    AdsManager::DATA_PRIVACY_URL = "https://games.example/privacy-policy";
    ads->DisplayGDPR();
    EXPECT_EQ(engine->device().openedUrls(),
              std::vector<std::string>{"https://games.example/privacy-policy"});
}

TEST_F(AdsTest, AdEventsAndPaidRevenueGoToTheOpenAnalyticsSession) {
    readyToShow();
    AnalyticsManager& analytics = *root->analyticsManager;
    // The fields are unit, network, network placement, placement, creative and revenue, as the
    // checks on the record below confirm.
    AdInfo paid{kInterstitial, "House", "slot-7", "menu", "creative-3", 0.0125};
    sdk->banner.loaded.invoke(kBanner, AdInfo{});
    sdk->banner.clicked.invoke(kBanner, AdInfo{});
    ads->ShowInterstitial();
    display(sdk->interstitial, kInterstitial);
    // The launch reported "FR". The change comes before the revenue notification, so the record
    // has to carry the newer country.
    sdk->configuration.countryCode = "DE";
    sdk->interstitial.revenuePaid.invoke(kInterstitial, paid);
    sdk->interstitial.clicked.invoke(kInterstitial, paid);
    hide(sdk->interstitial, kInterstitial);
    ads->ShowRewarded([](bool) {});
    display(sdk->rewarded, kRewarded);
    // Empty ad details still have to produce a record, for the rewarded ad here and the banner
    // next.
    sdk->rewarded.revenuePaid.invoke(kRewarded, AdInfo{});
    sdk->banner.revenuePaid.invoke(kBanner, AdInfo{});

    const SessionData& session = analytics.GetSession();
    // Looks an event up by name in the session's list of pairs; one that was not recorded counts
    // as 0.
    auto counted = [&](const std::string& key) {
        for (const auto& [name, n] : session.events) {
            if (name == key) {
                return n;
            }
        }
        return 0;
    };
    for (const char* key :
         {"banner_show", "banner_click", "interstitial_show", "interstitial_click", "rewarded_show"}) {
        EXPECT_EQ(counted(key), 1) << key;
    }
    ASSERT_EQ(session.ads_interstitial.size(), 1u);
    const AdData& record = session.ads_interstitial[0];
    // The revenue was given as a double, so it is compared with the tolerance for floats.
    EXPECT_FLOAT_EQ(record.revenue, 0.0125f);
    EXPECT_EQ(record.country_code, "DE") << "read when the revenue came";
    EXPECT_EQ(record.network_name, "House");
    EXPECT_EQ(record.network_placement, "slot-7");
    EXPECT_EQ(record.placement, "menu");
    EXPECT_EQ(record.ad_unit_id, kInterstitial);
    EXPECT_EQ(record.creative_id, "creative-3");
    EXPECT_FALSE(record.currency);
    EXPECT_EQ(session.ads_rewarded.size(), 1u);
    EXPECT_EQ(session.ads_banner.size(), 1u);
}

TEST_F(AdsTest, AnSdkThatNeverStartsSetsUpNothing) {
    launchAds(false);
    sdk->interstitialReady = sdk->rewardedReady = true;
    // Longer than the 20 second countdown and with both ads marked ready, so the missing
    // initialisation is all that is left to hold them back.
    runUnscaled(25);
    // Spends the first request, so the forced one after it is not refused for that reason.
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->ShowInterstitial({}, -1, true));
    EXPECT_FALSE(ads->IsRewardedAdReady());
    EXPECT_FALSE(ads->IsBannerShown());
    ads->HideBanner(false);
    // The identifiers are configured, so the launch itself did not warn; the single entry comes
    // from the HideBanner call.
    EXPECT_EQ(warnings(), 1);
}

} // namespace
} // namespace lf
