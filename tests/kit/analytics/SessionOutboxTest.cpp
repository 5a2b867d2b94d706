#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "kit/analytics/SessionOutbox.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

class SessionOutboxTest : public testing::Test {
protected:
    SessionOutboxTest() : folder(test::freshTempDir()), outbox(folder, log, 1) {}

    SessionOutbox reopened() {
        SessionOutbox again(folder, log, 2);
        again.load();
        return again;
    }

    DataFolder folder;
    Log log;
    SessionOutbox outbox;
};

TEST_F(SessionOutboxTest, SessionsSurviveARestartUntilAcknowledged) {
    outbox.add("a", R"({"n":1})", 100);
    outbox.add("b", R"({"n":2})", 100);
    outbox.markSending("a");
    outbox.retryLater("a", 100);

    SessionOutbox next = reopened();
    ASSERT_EQ(next.entries().size(), 2u);
    EXPECT_EQ(next.entries()[0].key, "a");
    EXPECT_EQ(next.entries()[0].body, R"({"n":1})");
    // A new run retries at once, whatever back-off the last run had reached.
    ASSERT_NE(next.nextDue(0), nullptr);
    EXPECT_EQ(next.nextDue(0)->key, "a");

    next.acknowledge("a");
    next.refuse("b", 400);
    EXPECT_TRUE(
        log.contains("[Analytics Manager] The games service refused session b (HTTP 400); it is dropped"));
    EXPECT_TRUE(reopened().entries().empty());
}

TEST_F(SessionOutboxTest, NextDueSkipsSessionsInFlightAndBackingOff) {
    outbox.add("a", "1", 0);
    outbox.add("b", "2", 0);
    outbox.markSending("a");
    ASSERT_NE(outbox.nextDue(0), nullptr);
    EXPECT_EQ(outbox.nextDue(0)->key, "b");
    outbox.markSending("b");
    EXPECT_EQ(outbox.nextDue(0), nullptr);
    EXPECT_EQ(outbox.sendingCount(), 2u);

    outbox.retryLater("a", 10);
    EXPECT_EQ(outbox.nextDue(10), nullptr);
    EXPECT_EQ(outbox.nextDue(10 + SessionOutbox::kFirstRetrySeconds * 1.25), &outbox.entries()[0]);
    // An answer for a session already gone (dropped by the bound) changes nothing.
    outbox.acknowledge("gone");
    outbox.retryLater("gone", 10);
    EXPECT_EQ(outbox.entries().size(), 2u);
}

TEST_F(SessionOutboxTest, BackOffDoublesWithJitterAndStopsAtTenMinutes) {
    struct Case {
        int failures;
        double low, high;
    };
    const Case cases[] = {{1, 4, 6},     {2, 8, 12},    {3, 16, 24},   {7, 256, 384},
                          {8, 512, 600}, {9, 600, 600}, {40, 600, 600}};
    for (const Case& c : cases) {
        double smallest = 1e9, largest = 0;
        for (int i = 0; i < 200; ++i) {
            double delay = outbox.retryDelay(c.failures);
            smallest = std::min(smallest, delay);
            largest = std::max(largest, delay);
        }
        EXPECT_GE(smallest, c.low) << c.failures;
        EXPECT_LE(largest, c.high) << c.failures;
        if (c.high > c.low) {
            EXPECT_LT(smallest, largest) << "no jitter after " << c.failures;
        }
    }
}

TEST_F(SessionOutboxTest, BoundedByCountAndSizeOldestFirst) {
    nlohmann::json full = {{"version", 1}, {"sessions", nlohmann::json::array()}};
    for (size_t i = 0; i < SessionOutbox::kMaxEntries; ++i) {
        full["sessions"].push_back({{"key", "s" + std::to_string(i)}, {"body", "{}"}});
    }
    folder.writeAtomic(SessionOutbox::kFileName, full.dump());
    outbox.load();
    EXPECT_EQ(outbox.entries().size(), SessionOutbox::kMaxEntries);
    outbox.add("last", "{}", 0);
    EXPECT_EQ(outbox.entries().size(), SessionOutbox::kMaxEntries);
    EXPECT_EQ(outbox.entries().front().key, "s1");
    EXPECT_TRUE(
        log.contains("[Analytics Manager] The session outbox is full; dropped the oldest session s0"));

    SessionOutbox big(folder, log, 3);
    std::string twoMegabytes(2 * 1024 * 1024, 'x');
    big.add("x1", twoMegabytes, 0);
    big.add("x2", twoMegabytes, 0);
    big.add("x3", twoMegabytes, 0);
    ASSERT_EQ(big.entries().size(), 2u);
    EXPECT_EQ(big.entries().front().key, "x2");
    EXPECT_EQ(reopened().entries().size(), 2u);
}

TEST_F(SessionOutboxTest, DamagedFileIsSetAsideAndTheOutboxGoesOn) {
    const char* damaged[] = {"{\"sessions\": [ {\"key\": \"a\", \"bo", "[]", "{\"sessions\": 3}"};
    for (const char* text : damaged) {
        folder.remove(SessionOutbox::kDamagedFileName);
        folder.writeAtomic(SessionOutbox::kFileName, std::string(text));
        log.clear();
        SessionOutbox next = reopened();
        EXPECT_TRUE(next.entries().empty()) << text;
        EXPECT_EQ(folder.readText(SessionOutbox::kDamagedFileName).value_or(""), text);
        EXPECT_TRUE(log.contains("[Analytics Manager] The session outbox was damaged; set aside as "
                                 "analytics_outbox.json.damaged"));
        EXPECT_TRUE(next.add("fresh", "{}", 0));
    }
    // One bad entry among good ones costs only that entry.
    folder.writeAtomic(
        SessionOutbox::kFileName,
        std::string(R"({"version":1,"sessions":[{"key":"a","body":"1"},{"key":7},{"key":"c","body":"3"}]})"));
    SessionOutbox next = reopened();
    ASSERT_EQ(next.entries().size(), 2u);
    EXPECT_EQ(next.entries()[1].key, "c");
}

} // namespace
} // namespace lf
