#include "kit/analytics/AnalyticsManager.hpp"

#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "support/AnalyticsFixture.hpp"
#include "support/ReservedPort.hpp"

namespace lf {
namespace {

using test::AnalyticsFixture;
using Json = nlohmann::ordered_json;

class Analytics : public AnalyticsFixture {};

std::string serverUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/v";
}

class ShownAd : public AdsStatus {
public:
    bool visible = false;
    bool IsInterstitialOrRewardedVisible() const override { return visible; }
    bool isConsentFlowShown() const override { return true; }
    int consentFlowStatus() const override { return 3; }
    std::string GetAppTrackingStatus() const override { return ""; }
};

TEST_F(Analytics, APauseSendsTheSessionWithItsGamesCountersAndMemberOrder) {
    launchAnalytics();
    frames(119);
    root->OnGameStarted(3);
    frames(120);
    root->OnGameFinished(true, 0);
    root->OnGameStarted(4);
    frames(60);
    analytics().InterstitialShow();
    analytics().InterstitialShow();
    analytics().BannerShow();
    analytics().AddCustomEvent(0, 5);
    analytics().AddCustomEvent(64, 1);
    analytics().AddCustomEvent(-1, 1);
    engine->setPaused(true);
    ASSERT_TRUE(settle());

    auto got = server->received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/v6/analytics/session");
    EXPECT_EQ(got[0].contentType, "application/json");
    Json app = body(0);
    std::vector<std::string> order;
    for (const auto& item : app.items()) {
        order.push_back(item.key());
    }
    EXPECT_EQ(order.front(), "device_key");
    EXPECT_EQ(order.back(), "session");
    EXPECT_EQ(app["game_key"], "lf-game");
    EXPECT_EQ(app["sdk_version"], "2.5.0");
    EXPECT_EQ(app["device_platform"], 2);
    EXPECT_EQ(app["device_advertising_id"], "");
    EXPECT_EQ(app["device_key"].get<std::string>().size(), 64u);

    const Json& s = app["session"];
    EXPECT_TRUE(
        std::regex_match(s["key"].get<std::string>(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(s["is_first"], true);
    EXPECT_EQ(s["nb_start"], 1);
    EXPECT_EQ(s["nb_win"], 1);
    EXPECT_EQ(s["nb_lose"], 0);
    EXPECT_EQ(s["games"].dump(), R"([{"level":3,"score":0.0,"status":"WIN","playtime":1000},)"
                                 R"({"level":4,"score":0.0,"status":"START","playtime":500}])");
    EXPECT_EQ(s["playtime"], 2491) << "from the first frame";
    EXPECT_EQ(s["events"].dump(), R"({"interstitial_show":2,"banner_show":1,"custom_event_0":5})");
    EXPECT_EQ(s["fps_no_ads"], 120);
    EXPECT_EQ(s["fps"], 120);
    EXPECT_EQ(s["fps_ads"], 0);
    EXPECT_EQ(s["time_no_ads"], 3) << "300 frames of a little over 1/120 s";
    EXPECT_EQ(s["time_load"], 0);
    EXPECT_EQ(s["app_tracking_status"], "");
    EXPECT_TRUE(s["push_notif_status"].is_null());
    EXPECT_TRUE(s["installerName"].is_null());
    EXPECT_EQ(s["subplatform"], "Google");
    EXPECT_EQ(s["mediation"], "HOUSEADS");
    EXPECT_EQ(s["mmp"], "HOUSEMMP");

    const std::string outOfBounds =
        "[Analytics Manager] The custom event ID  you are trying to send is out of "
        "bounds. Please have it between 0 and 63 included";
    int errors = 0;
    for (const LogEntry& e : engine->log().entries()) {
        errors += e.text == outOfBounds && e.level == LogLevel::Error;
    }
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(engine->log().contains("[Toolbelt - Request][POST] " + server->baseUrl() +
                                       "6/analytics/session = " + got[0].body));
    EXPECT_TRUE(outbox().entries().empty());
    EXPECT_FALSE(analytics().hasSession());
}

TEST_F(Analytics, AResumeOpensANewSessionAndAThirtySecondPauseChangesNoFrameSums) {
    launchAnalytics();
    frames(239);
    engine->setPaused(true);
    engine->setPaused(false);
    // The frame after a resume may carry the whole pause (capped to a third of a second).
    engine->frame(30.0);
    frames(240);
    engine->setPaused(true);
    ASSERT_TRUE(framesUntil([&] { return server->received().size() == 2; }));
    Json first = body(0)["session"];
    Json second = body(1)["session"];
    EXPECT_NE(first["key"], second["key"]);
    EXPECT_EQ(second["fps_no_ads"], 120);
    EXPECT_EQ(second["fps"], 120);
    EXPECT_EQ(second["time_no_ads"], 4);
    EXPECT_EQ(second["games"].size(), 0u);
}

TEST_F(Analytics, FullScreenAdFramesAndConsentComeFromTheAdvertisingController) {
    ShownAd ad;
    launchAnalytics();
    analytics().setAdsStatus(&ad);
    frames(119);
    ad.visible = true;
    engine->time().timeScale = 0;
    frames(240);
    ad.visible = false;
    engine->time().timeScale = 1;
    frames(120);
    engine->setPaused(true);
    analytics().setAdsStatus(nullptr);
    ASSERT_TRUE(settle());
    Json s = body(0)["session"];
    EXPECT_EQ(s["time_ads"], 2);
    EXPECT_EQ(s["fps_ads"], 120);
    EXPECT_EQ(s["time_no_ads"], 2);
    EXPECT_EQ(s["is_consent_flow_shown"], true);
    EXPECT_EQ(s["consent_flow_status"], 3);
    // Play time is game time, which stands still under the ad.
    EXPECT_EQ(s["playtime"], 1991);
}

TEST_F(Analytics, ServerDownThenUpDeliversTheSessionOnceLater) {
    server.reset();
    test::ReservedPort reserved;
    int port = reserved.port();
    config.analyticsBaseUrl = serverUrl(port);
    launchAnalytics();
    frames(10);
    engine->setPaused(true);
    ASSERT_TRUE(settle());
    ASSERT_EQ(outbox().entries().size(), 1u);
    EXPECT_TRUE(engine->dataFolder().exists(SessionOutbox::kFileName));
    EXPECT_EQ(outbox().entries()[0].failures, 1);
    std::string errorLine = "[Toolbelt - Request][POST][ERROR] " + serverUrl(port) + "6/analytics/session ";
    bool logged = false;
    for (const LogEntry& e : engine->log().entries()) {
        logged |= e.text.rfind(errorLine, 0) == 0 && e.text.size() > errorLine.size();
    }
    EXPECT_TRUE(logged) << errorLine;

    reserved.release();
    server = std::make_unique<test::TestHttpServer>(port);
    frames(5);
    EXPECT_TRUE(server->received().empty()) << "retried before its back-off";
    now += SessionOutbox::kMaxRetrySeconds;
    ASSERT_TRUE(framesUntil([&] { return outbox().entries().empty(); }));
    now += SessionOutbox::kMaxRetrySeconds;
    frames(5);
    EXPECT_EQ(server->received().size(), 1u);
}

TEST_F(Analytics, AnswersDecideBetweenRetryAndDrop) {
    struct Case {
        int status;
        bool kept;
    };
    for (Case c : {Case{500, true}, Case{503, true}, Case{408, true}, Case{429, true}, Case{400, false},
                   Case{404, false}, Case{422, false}}) {
        SCOPED_TRACE(c.status);
        relaunch();
        server = std::make_unique<test::TestHttpServer>();
        config.analyticsBaseUrl = server->baseUrl();
        server->answerWith({c.status});
        engine->dataFolder().remove(SessionOutbox::kFileName);
        launchAnalytics();
        engine->setPaused(true);
        ASSERT_TRUE(settle());
        EXPECT_EQ(outbox().entries().size(), c.kept ? 1u : 0u);
        if (!c.kept) {
            continue;
        }
        now += SessionOutbox::kMaxRetrySeconds;
        ASSERT_TRUE(framesUntil([&] { return outbox().entries().empty(); }));
        auto got = server->received();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].body, got[1].body) << "the same session, recognisable by its key";
    }
}

TEST_F(Analytics, ASlowServerNeverHoldsTheFrameAndQuitLeavesTheSessionSafe) {
    server->holdAnswers(true);
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(10)));
    frames(600);
    EXPECT_EQ(outbox().sendingCount(), 1u);
    engine->setPaused(false);
    frames(10);
    // The quit waits a short while for the held answer, then leaves both sessions to the next run.
    engine->quit();
    EXPECT_EQ(outbox().entries().size(), 2u);

    server->holdAnswers(false);
    relaunch();
    launchAnalytics();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(outbox().entries().empty());
    std::set<std::string> keys;
    for (const auto& r : server->received()) {
        keys.insert(Json::parse(r.body)["session"]["key"].get<std::string>());
    }
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(Analytics, ADamagedOutboxIsSetAsideAndTheNewSessionStillGoes) {
    DataFolder(dataDir).writeAtomic(SessionOutbox::kFileName, std::string("{\"sessions\": [{\"key\""));
    launchAnalytics();
    EXPECT_TRUE(engine->dataFolder().exists(SessionOutbox::kDamagedFileName));
    engine->setPaused(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->received().size(), 1u);
    EXPECT_TRUE(outbox().entries().empty());
}

TEST_F(Analytics, AnAddressOtherThanHttpsOrThisMachineSendsNothingAndKeepsTheSession) {
    config.analyticsBaseUrl = "http://games.example.net/v";
    launchAnalytics();
    EXPECT_TRUE(
        engine->log().contains("[Toolbelt - Request] The games service address must be https:// (http:// "
                               "only to this machine); nothing is sent: http://games.example.net/v"));
    engine->setPaused(true);
    frames(5);
    EXPECT_EQ(outbox().entries().size(), 1u);
    EXPECT_EQ(outbox().sendingCount(), 0u);
}

TEST_F(Analytics, ALaterLaunchIsNotFirst) {
    launchAnalytics();
    relaunch();
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(framesUntil([&] { return server->received().size() == 2; }));
    EXPECT_EQ(body(0)["session"]["is_first"], true);
    EXPECT_EQ(body(1)["session"]["is_first"], false);
}

} // namespace
} // namespace lf
