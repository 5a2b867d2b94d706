#include "kit/analytics/RequestManager.hpp"

#include <map>

#include <gtest/gtest.h>

#include "engine/net/WebClient.hpp"
#include "engine/platform/Log.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

// Answers only what the test answers, at once.
class ScriptedWebClient : public WebClient {
public:
    Id start(WebRequest request) override {
        started.push_back(std::move(request));
        return started.size();
    }
    std::optional<WebResponse> takeFinished(Id id) override {
        auto found = answers.find(id);
        if (found == answers.end()) {
            return std::nullopt;
        }
        WebResponse r = found->second;
        answers.erase(found);
        return r;
    }
    void answer(Id id, long status, std::string body) { answers[id] = {true, status, std::move(body), {}}; }
    void fail(Id id, std::string error) { answers[id] = {false, 0, {}, std::move(error)}; }

    std::vector<WebRequest> started;
    std::map<Id, WebResponse> answers;
};

class Requests : public test::KitFixture {
protected:
    Requests() {
        auto owned = std::make_unique<ScriptedWebClient>();
        web = owned.get();
        engine->setWebClient(std::move(owned));
        config.analyticsBaseUrl = "https://games.example.net/v";
        config.gameBkId = "lf game&x";
        config.activeLogs = BKLogCategories::TBRequests;
        testBuild = true;
    }

    RequestManager& requests() { return *root->requestManager; }

    ScriptedWebClient* web = nullptr;
};

TEST_F(Requests, AddressesCarryTheVersionAndEncodedValues) {
    launch();
    EXPECT_EQ(requests().GetUrlEmpty("analytics/session"), "https://games.example.net/v6/analytics/session");
    std::string url = requests().GetUrl("ab/config", "level=3");
    std::string expectedStart =
        "https://games.example.net/v6/ab/config?level=3&game_key=lf%20game%26x&game_version=";
    EXPECT_EQ(url.substr(0, expectedStart.size()), expectedStart);
    EXPECT_NE(
        url.find("&device_platform=2&device_key=" + requests().GetDeviceKey() + "&device_advertising_id="),
        std::string::npos);
    EXPECT_EQ(url.find("&game_key=lf game"), std::string::npos);
}

TEST_F(Requests, OneFinishedRequestIsHandledPerFrameAndFailuresGiveNothing) {
    launch();
    std::vector<std::string> calls;
    auto record = [&](std::string name) {
        return [&calls, name](const std::string* text) {
            calls.push_back(name + "=" + (text ? *text : "null"));
        };
    };
    requests().SendGet("https://games.example.net/v6/a", record("a"));
    requests().SendPost("https://games.example.net/v6/b", R"({"b":1})", record("b"));
    requests().SendGet("https://games.example.net/v6/c", record("c"));
    requests().SendPost("https://games.example.net/v6/d", "{}");
    ASSERT_EQ(web->started.size(), 4u);
    EXPECT_EQ(web->started[1].method, WebRequest::Method::Post);
    EXPECT_EQ(web->started[1].body, R"({"b":1})");
    EXPECT_EQ(web->started[1].headers,
              (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json"}}));

    web->answer(3, 200, "third");
    web->answer(1, 500, "oops");
    web->fail(2, "Couldn't connect to server");
    web->answer(4, 200, "");
    engine->frameHeadless();
    EXPECT_EQ(calls, (std::vector<std::string>{"a=null"}));
    engine->frameHeadless();
    engine->frameHeadless();
    EXPECT_EQ(calls, (std::vector<std::string>{"a=null", "b=null", "c=third"}));
    EXPECT_EQ(requests().pendingCount(), 1u) << "a request without a callback is still collected";
    engine->frameHeadless();
    EXPECT_EQ(requests().pendingCount(), 0u);

    Log& log = engine->log();
    EXPECT_TRUE(log.contains("[Toolbelt - Request][GET] https://games.example.net/v6/a"));
    EXPECT_TRUE(log.contains("[Toolbelt - Request][POST] https://games.example.net/v6/b = {\"b\":1}"));
    EXPECT_TRUE(log.contains("[Toolbelt - Request][GET][ERROR] https://games.example.net/v6/a HTTP 500"));
    EXPECT_TRUE(log.contains(
        "[Toolbelt - Request][POST][ERROR] https://games.example.net/v6/b Couldn't connect to server"));
}

TEST_F(Requests, LinesAreWrittenOnlyWhenTheRequestCategoryIsOn) {
    config.activeLogs = BKLogCategories::TBResourceLoad;
    launch();
    requests().SendGet("https://games.example.net/v6/a", {});
    web->answer(1, 500, "");
    engine->frameHeadless();
    for (const LogEntry& e : engine->log().entries()) {
        EXPECT_EQ(e.text.find("[Toolbelt - Request]"), std::string::npos) << e.text;
    }
}

TEST_F(Requests, ANonEmptyAdvertisingIdentifierIsStored) {
    config.analyticsBaseUrl = "";
    for (const char* id : {"", "ad-123"}) {
        relaunch();
        auto owned = std::make_unique<ScriptedWebClient>();
        engine->setWebClient(std::move(owned));
        start();
        requests().advertisingIdSource = [id](auto answer) { answer(id); };
        engine->frameHeadless();
        EXPECT_EQ(requests().GetAdvertisingId(), id);
    }
}

} // namespace
} // namespace lf
