/*
 * Runs the analytics manager through launches, pauses, resumes and quits against a local HTTP
 * server, then inspects the posted bodies, the outbox and the log. A pause closes the session and
 * hands it to the outbox, which holds it until the service takes it or refuses it for good; a
 * resume opens the next one. Frames drive the engine, while retry pauses follow the fixture's own
 * clock, now, which tests move forward by hand. The service address and any prepared outbox file
 * must be in place before launchAnalytics().
 */
#include "kit/analytics/AnalyticsManager.hpp"

#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "support/AnalyticsFixture.hpp"
#include "support/ReservedPort.hpp"
#include "support/SessionReports.hpp"

namespace lf {
namespace {

using test::AnalyticsFixture;
using Json = nlohmann::ordered_json;

// Adds nothing to the fixture. It gives the tests their suite name.
class Analytics : public AnalyticsFixture {};

// Ends in a bare "/v" because the manager appends the version and path itself: the request goes to
// /v6/analytics/session.
std::string serverUrl(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/v";
}

// Takes the place of the advertising controller. Only visibility changes during a test; the other
// answers are fixed, so that they can be recognised in the session.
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
    // One frame less than a second. Launch and pause bring the total to the 300 frames named
    // below, while play time covers the 299 run here: 299 / 120 s is 2491 ms, cut to whole
    // milliseconds.
    frames(119);
    root->OnGameStarted(3);
    frames(120);
    root->OnGameFinished(true, 0);
    // Left unfinished, so the pause reports it as START with the 60 frames it has had, which is
    // 500 ms.
    root->OnGameStarted(4);
    frames(60);
    analytics().InterstitialShow();
    analytics().InterstitialShow();
    analytics().BannerShow();
    analytics().AddCustomEvent(0, 5);
    // The valid ids are 0 to 63. This one and -1 lie just outside either end; both must be logged
    // as errors and add no counter.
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
    // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    EXPECT_TRUE(
        std::regex_match(s["key"].get<std::string>(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    EXPECT_EQ(s["is_first"], true);
    // Two games were started, yet this is 1: a finished game is counted under its result and only
    // the open one as started.
    EXPECT_EQ(s["nb_start"], 1);
    EXPECT_EQ(s["nb_win"], 1);
    EXPECT_EQ(s["nb_lose"], 0);
    EXPECT_EQ(s["games"].dump(), R"([{"level":3,"score":0.0,"status":"WIN","playtime":1000},)"
                                 R"({"level":4,"score":0.0,"status":"START","playtime":500}])");
    EXPECT_EQ(s["playtime"], 2491) << "from the first frame";
    EXPECT_EQ(s["events"].dump(), R"({"interstitial_show":2,"banner_show":1,"custom_event_0":5})");
    EXPECT_EQ(s["fps_no_ads"], 120);
    EXPECT_EQ(s["fps"], 120);
    // No frame ran under an ad, so the rate is reported as 0.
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
        // Adds one for each match. The text is compared whole, double space included, and so is
        // the level.
        errors += e.text == outOfBounds && e.level == LogLevel::Error;
    }
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(engine->log().contains("[Toolbelt - Request][POST] " + server->baseUrl() +
                                       "6/analytics/session = " + got[0].body));
    // Once the service has taken the session the outbox is empty, and after the pause no session
    // is open until a resume.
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
    // The 30-second frame must affect neither the rate nor the time. The 4 seconds are the 240
    // frames from before the pause and the 240 after it; the long frame adds nothing.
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
    // Freezes game time as a full-screen ad does. The 240 frames still count as 2 seconds of ad
    // time, because that is measured in real time.
    engine->time().timeScale = 0;
    frames(240);
    ad.visible = false;
    engine->time().timeScale = 1;
    frames(120);
    engine->setPaused(true);
    // The ad is a local object and the engine outlives this test body, so the pointer has to be
    // taken back. The session was already closed by the pause and keeps the values it read.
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
    // Keeps one port number for the whole test, so that the server started later answers at the
    // address configured now.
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
        // rfind() from position 0 tests the beginning of the line only. The size check asks for
        // some reason after the address.
        logged |= e.text.rfind(errorLine, 0) == 0 && e.text.size() > errorLine.size();
    }
    EXPECT_TRUE(logged) << errorLine;

    reserved.release();
    server = std::make_unique<test::TestHttpServer>(port);
    // The clock has not moved, so the waiting report must not go out although the server is now
    // up.
    frames(5);
    EXPECT_TRUE(server->received().empty()) << "retried before its back-off";
    // The longest pause there can be, so the retry is due whatever the back-off has grown to.
    now += SessionOutbox::kMaxRetrySeconds;
    ASSERT_TRUE(framesUntil([&] { return outbox().entries().empty(); }));
    // A second jump shows that a delivered session is not sent again.
    now += SessionOutbox::kMaxRetrySeconds;
    frames(5);
    EXPECT_EQ(server->received().size(), 1u);
}

// Counts log entries that contain the text, each at most once, so tests can check that something
// is said exactly once.
int linesWith(const Log& log, const std::string& part) {
    int count = 0;
    for (const LogEntry& e : log.entries()) {
        count += e.text.find(part) != std::string::npos;
    }
    return count;
}

TEST_F(Analytics, OnlyAnAnswerThatTheReportCanNeverBeTakenDropsIt) {
    struct Case {
        int status;
        bool kept;
    };
    // 400, 413 and 422 reject the report itself, so it is dropped. The others may change with time
    // or setup, and the session is kept.
    const Case cases[] = {{400, false}, {413, false}, {422, false}, {401, true}, {403, true}, {404, true},
                          {408, true},  {429, true},  {500, true},  {503, true}, {410, true}};
    for (Case c : cases) {
        SCOPED_TRACE(c.status);
        relaunch();
        server = std::make_unique<test::TestHttpServer>();
        config.analyticsBaseUrl = server->baseUrl();
        // Two equal answers are queued: one for the first sending and one for the first retry.
        server->answerWith({c.status, c.status});
        // Starts each case without the outbox of the one before, so only its own session is
        // counted.
        engine->dataFolder().remove(SessionOutbox::kFileName);
        launchAnalytics();
        engine->setPaused(true);
        ASSERT_TRUE(settle());
        std::string key = body(0)["session"]["key"];
        if (!c.kept) {
            EXPECT_TRUE(outbox().entries().empty());
            EXPECT_EQ(linesWith(engine->log(), "refused session " + key + " (HTTP " +
                                                   std::to_string(c.status) + "); it is dropped"),
                      1);
            continue;
        }
        ASSERT_EQ(outbox().entries().size(), 1u);
        // Twice the same answer, after a pause that has grown; then the service takes it.
        for (size_t sent = 2; sent <= 3; ++sent) {
            frames(5);
            EXPECT_EQ(server->received().size(), sent - 1) << "sent again before its pause";
            now += SessionOutbox::kMaxRetrySeconds;
            // Also waits until no request is under way, so that the answer has been dealt with
            // before the next round begins.
            ASSERT_TRUE(framesUntil(
                [&] { return server->received().size() == sent && outbox().sendingCount() == 0; }));
        }
        EXPECT_TRUE(outbox().entries().empty());
        auto got = server->received();
        EXPECT_EQ(got[0].body, got[2].body) << "the same session, recognisable by its key";
        // Two refusals with the same status are logged once, so a long outage does not fill the
        // log.
        EXPECT_EQ(linesWith(engine->log(), "answered HTTP " + std::to_string(c.status) + ";"), 1)
            << "said once";
    }
}

TEST_F(Analytics, ARedirectIsNotFollowedAndStopsSendingUntilTheNextLaunch) {
    server->answerWith({302});
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(settle());
    std::string key = body(0)["session"]["key"];
    engine->setPaused(false);
    frames(2);
    engine->setPaused(true);
    // Even ten times the longest pause starts no sending after a redirect. The second session
    // joins the first in the outbox.
    now += 10 * SessionOutbox::kMaxRetrySeconds;
    frames(20);
    EXPECT_EQ(server->received().size(), 1u);
    EXPECT_EQ(outbox().entries().size(), 2u);
    EXPECT_EQ(linesWith(engine->log(),
                        "answered HTTP 302, a redirect, which is not followed; sessions are kept and "
                        "nothing more is sent until the next launch"),
              1);

    relaunch();
    launchAnalytics();
    ASSERT_TRUE(framesUntil([&] { return outbox().entries().empty(); }));
    std::multiset<std::string> keys;
    for (const auto& r : server->received()) {
        keys.insert(Json::parse(r.body)["session"]["key"].get<std::string>());
    }
    // The first session was posted once before the redirect answer and once after the relaunch.
    // The second went once, which makes three requests in all.
    EXPECT_EQ(keys.count(key), 2u);
    EXPECT_EQ(keys.size(), 3u) << "both kept sessions went";
}

TEST_F(Analytics, ASlowServerGetsOneRequestPerSessionAndAQuitLeavesTheRestToTheNextLaunch) {
    server->holdAnswers(true);
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(10)));
    // Far past every retry time, but the first request is still awaiting its answer, so it must
    // not be sent again.
    now += 10 * SessionOutbox::kMaxRetrySeconds;
    frames(600);
    EXPECT_EQ(outbox().sendingCount(), 1u);
    engine->setPaused(false);
    frames(10);
    // The quit waits a short while for the held answers, then leaves both sessions to the next run.
    engine->quit();
    // The quit closes the session opened by the resume, so it is kept beside the unanswered first
    // one.
    EXPECT_EQ(outbox().entries().size(), 2u);
    ASSERT_TRUE(server->waitForRequests(2, std::chrono::seconds(10)));
    std::map<std::string, int> sent;
    for (const auto& r : server->received()) {
        ++sent[Json::parse(r.body)["session"]["key"].get<std::string>()];
    }
    EXPECT_EQ(sent.size(), 2u) << "one request per session while its answer is awaited";

    server->holdAnswers(false);
    relaunch();
    launchAnalytics();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(outbox().entries().empty());
    now += 10 * SessionOutbox::kMaxRetrySeconds;
    frames(20);
    for (const auto& r : server->received()) {
        // The server lists its requests from both launches. A key counted once before and found
        // twice now gives 1 - 2 = -1; a further sending would give -2.
        --sent[Json::parse(r.body)["session"]["key"].get<std::string>()];
    }
    for (const auto& [key, left] : sent) {
        EXPECT_EQ(left, -1) << key << ": cut off once, sent again with its key once, then never";
    }
}

TEST_F(Analytics, ADamagedOutboxIsSetAsideAndTheNewSessionStillGoes) {
    // JSON cut off in the middle. The file is moved aside under another name, and the new session
    // starts with a fresh outbox.
    DataFolder(dataDir).writeAtomic(SessionOutbox::kFileName, std::string("{\"sessions\": [{\"key\""));
    launchAnalytics();
    EXPECT_TRUE(engine->dataFolder().exists(SessionOutbox::kDamagedFileName));
    engine->setPaused(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server->received().size(), 1u);
    EXPECT_TRUE(outbox().entries().empty());
}

TEST_F(Analytics, AForeignEntryOfTheOutboxIsNeverPosted) {
    DataFolder(dataDir).writeAtomic(
        SessionOutbox::kFileName,
        std::string(R"({"version":1,"sessions":[{"key":"k","body":"{\"not\":\"a session\"}"}]})"));
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(settle());
    auto got = server->received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(body(0)["session"].is_object());
    EXPECT_TRUE(engine->dataFolder().exists(SessionOutbox::kForeignFileName));
}

TEST_F(Analytics, ABaseAddressTheVersionCannotFollowTurnsAnalyticsOff) {
    // Three refused forms: a slash after the version prefix, a path that does not end in it (the
    // last two characters are cut off), and plain HTTP to a host that is not this machine.
    for (std::string url :
         {server->baseUrl() + "/", server->baseUrl().substr(0, server->baseUrl().size() - 2) + "/api",
          std::string("http://games.example.net/v")}) {
        SCOPED_TRACE(url);
        relaunch();
        config.analyticsBaseUrl = url;
        launchAnalytics();
        EXPECT_EQ(linesWith(engine->log(), "[Analytics Manager] Analytics are off: analyticsBaseUrl \"" +
                                               url + "\" is refused: "),
                  1);
        // With analytics off, a pause must leave neither an outbox entry nor a file.
        engine->setPaused(true);
        frames(5);
        EXPECT_TRUE(outbox().entries().empty());
        EXPECT_FALSE(engine->dataFolder().exists(SessionOutbox::kFileName));
    }
    EXPECT_TRUE(server->received().empty());
}

TEST_F(Analytics, WithoutAnAddressNoSessionIsKeptAndAnEarlierOutboxWaitsUntouched) {
    const std::string earlierKey = test::sessionKey(1);
    {
        DataFolder folder(dataDir);
        Log log;
        // Writes the outbox of an earlier run. The block ends before the launch, so these objects
        // are gone when the manager opens the same folder.
        SessionOutbox(folder, log, 1).add(earlierKey, test::sessionReport(earlierKey), 0);
    }
    const std::string earlier = DataFolder(dataDir).readText(SessionOutbox::kFileName).value();
    config.analyticsBaseUrl = "";
    launchAnalytics();
    // Each round would close and open a session if analytics were on. None may be kept.
    for (int i = 0; i < 3; ++i) {
        engine->setPaused(true);
        frames(5);
        engine->setPaused(false);
        frames(5);
    }
    EXPECT_TRUE(outbox().entries().empty());
    EXPECT_EQ(linesWith(engine->log(),
                        "[Analytics Manager] Analytics are off: no games service address is set "
                        "(analyticsBaseUrl); sessions are neither kept nor sent"),
              1);
    engine->quit();
    // The text must be unchanged, and the missing backup shows that the file was not written
    // again. value_or() turns a lost file into a failed comparison.
    EXPECT_EQ(engine->dataFolder().readText(SessionOutbox::kFileName).value_or(""), earlier);
    EXPECT_FALSE(engine->dataFolder().exists(DataFolder::backupName(SessionOutbox::kFileName)));

    relaunch();
    config.analyticsBaseUrl = server->baseUrl();
    launchAnalytics();
    // No pause is needed here: the earlier session goes out on launch, and the current one is
    // still open.
    ASSERT_TRUE(settle());
    ASSERT_EQ(server->received().size(), 1u);
    EXPECT_EQ(body(0)["session"]["key"], earlierKey) << "the earlier session goes once an address is set";
}

TEST_F(Analytics, ALaterLaunchIsNotFirst) {
    launchAnalytics();
    // Ends the first launch without a pause, yet its session still arrives, which is why two
    // requests are awaited below.
    relaunch();
    launchAnalytics();
    engine->setPaused(true);
    ASSERT_TRUE(framesUntil([&] { return server->received().size() == 2; }));
    EXPECT_EQ(body(0)["session"]["is_first"], true);
    EXPECT_EQ(body(1)["session"]["is_first"], false);
}

} // namespace
} // namespace lf
