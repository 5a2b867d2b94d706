#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/SessionOutbox.hpp"
#include "support/KitFixture.hpp"
#include "support/TestHttpServer.hpp"

namespace lf::test {

// The kit on a headless engine, sending its analytics to a capture server on 127.0.0.1, with the
// outbox's back-off on a clock the test moves.
class AnalyticsFixture : public KitFixture {
protected:
    AnalyticsFixture() : server(std::make_unique<TestHttpServer>()) {
        config.gameBkId = "lf-game";
        config.analyticsBaseUrl = server->baseUrl();
        config.activeLogs = BKLogCategories::TBRequests;
        testBuild = true;
    }

    BKManager* launchAnalytics() {
        engine->time().targetFrameRate = 120;
        start();
        analytics().clock = [this] { return now; };
        engine->frameHeadless();
        return root;
    }

    AnalyticsManager& analytics() { return *root->analyticsManager; }
    SessionOutbox& outbox() { return analytics().outbox(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frameHeadless();
        }
    }

    // Runs frames until the condition holds (false after about ten seconds of real time).
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000; ++i) {
            if (done()) {
                return true;
            }
            engine->frameHeadless();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Frames until the outbox has nothing left in flight.
    bool settle() {
        return framesUntil([this] { return outbox().sendingCount() == 0; });
    }

    nlohmann::ordered_json body(size_t index) const {
        return nlohmann::ordered_json::parse(server->received().at(index).body);
    }

    double now = 1000;
    std::unique_ptr<TestHttpServer> server;
};

} // namespace lf::test
