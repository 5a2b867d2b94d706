#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "kit/analytics/SessionOutbox.hpp"
#include "support/SessionReports.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

using test::sessionKey;
using test::sessionReport;

class SessionOutboxTest : public testing::Test {
protected:
    SessionOutboxTest() : folder(test::freshTempDir()), outbox(folder, log, 1) {}

    SessionOutbox reopened() {
        SessionOutbox again(folder, log, 2);
        again.load();
        return again;
    }

    void addReport(SessionOutbox& box, unsigned n, size_t padding = 0) {
        box.add(sessionKey(n), sessionReport(sessionKey(n), padding), 0);
    }

    std::uintmax_t fileSize() const {
        return std::filesystem::file_size(folder.path(SessionOutbox::kFileName));
    }

    DataFolder folder;
    Log log;
    SessionOutbox outbox;
};

TEST_F(SessionOutboxTest, SessionsSurviveARestartUntilAcknowledged) {
    const std::string a = sessionKey(1), b = sessionKey(2);
    outbox.add(a, sessionReport(a), 100);
    outbox.add(b, sessionReport(b), 100);
    outbox.markSending(a);
    outbox.retryLater(a, 100);

    SessionOutbox next = reopened();
    ASSERT_EQ(next.entries().size(), 2u);
    EXPECT_EQ(next.entries()[0].key, a);
    EXPECT_EQ(next.entries()[0].body, sessionReport(a));
    // A new run retries at once, whatever back-off the last run had reached.
    ASSERT_NE(next.nextDue(0), nullptr);
    EXPECT_EQ(next.nextDue(0)->key, a);

    next.acknowledge(a);
    next.refuse(b, 400);
    EXPECT_TRUE(log.contains("[Analytics Manager] The games service refused session " + b +
                             " (HTTP 400); it is dropped"));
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
    // A cut-off send is due again at once and costs no back-off.
    outbox.release("b");
    EXPECT_EQ(outbox.nextDue(10), &outbox.entries()[1]);
    EXPECT_EQ(outbox.entries()[1].failures, 0);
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

TEST_F(SessionOutboxTest, BoundedByCountOldestFirst) {
    nlohmann::json full = {{"version", 1}, {"sessions", nlohmann::json::array()}};
    for (unsigned i = 0; i < SessionOutbox::kMaxEntries; ++i) {
        full["sessions"].push_back({{"key", sessionKey(i)}, {"body", sessionReport(sessionKey(i))}});
    }
    folder.writeAtomic(SessionOutbox::kFileName, full.dump());
    outbox.load();
    EXPECT_EQ(outbox.entries().size(), SessionOutbox::kMaxEntries);
    addReport(outbox, SessionOutbox::kMaxEntries);
    EXPECT_EQ(outbox.entries().size(), SessionOutbox::kMaxEntries);
    EXPECT_EQ(outbox.entries().front().key, sessionKey(1));
    EXPECT_TRUE(log.contains("[Analytics Manager] The session outbox is full; dropped the oldest session " +
                             sessionKey(0)));
}

// What the outbox writes, its reader takes back: the file never grows past the reader's cap, also
// with sessions that take more room in the file than in memory (quotes are escaped twice), and a
// single session past the limit is dropped instead of spoiling the file.
TEST_F(SessionOutboxTest, TheFileStaysWithinWhatItsReaderTakes) {
    const size_t padding = 700 * 1024;
    outbox.add(sessionKey(1), sessionReport(sessionKey(1), padding, '"'), 0);
    outbox.add(sessionKey(2), sessionReport(sessionKey(2), padding, '"'), 0);
    ASSERT_EQ(outbox.entries().size(), 1u) << "two such sessions take 5.6 MB in the file";
    EXPECT_EQ(outbox.entries().front().key, sessionKey(2));
    EXPECT_LE(fileSize(), SessionOutbox::kMaxFileBytes);
    EXPECT_EQ(reopened().entries().size(), 1u);

    log.clear();
    EXPECT_FALSE(outbox.add(sessionKey(3), sessionReport(sessionKey(3), SessionOutbox::kMaxBytes), 0));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text.rfind(
                  "[Analytics Manager] Session " + sessionKey(3) + " is too large to keep (", 0),
              0u);
    ASSERT_EQ(reopened().entries().size(), 1u) << "a session too large leaves the others alone";
    EXPECT_EQ(reopened().entries().front().key, sessionKey(2));
}

TEST_F(SessionOutboxTest, ADamagedFileIsSetAsideAndTheOutboxGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    auto text = [](std::string t) { return [t](const std::filesystem::path& p) { std::ofstream(p) << t; }; };
    const Case cases[] = {
        {"cut short", text("{\"sessions\": [ {\"key\": \"a\", \"bo")},
        {"a list", text("[]")},
        {"sessions not a list", text("{\"sessions\": 3}")},
        {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"past the cap",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "{}";
             std::filesystem::resize_file(p, SessionOutbox::kMaxFileBytes + 1);
         }},
        {"a folder",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
    };
    // The damaged copy of each case replaces the one before, whatever it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path(SessionOutbox::kFileName));
        std::filesystem::remove(folder.path(DataFolder::backupName(SessionOutbox::kFileName)));
        c.make(folder.path(SessionOutbox::kFileName));
        log.clear();
        SessionOutbox next = reopened();
        EXPECT_TRUE(next.entries().empty());
        EXPECT_TRUE(folder.exists(SessionOutbox::kDamagedFileName));
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].text.find("The session outbox " +
                                             folder.path(SessionOutbox::kFileName).string() +
                                             " is damaged ("),
                  std::string::npos);
        EXPECT_NE(log.entries()[0].text.find("); kept as analytics_outbox.json.damaged and starting empty"),
                  std::string::npos);
        addReport(next, 1);
        EXPECT_TRUE(folder.writesOk()) << "a later write reaches the disk";
        EXPECT_EQ(reopened().entries().size(), 1u);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.path(SessionOutbox::kDamagedFileName) / "inside"));
}

TEST_F(SessionOutboxTest, ADamagedFileFallsBackToThePreviousGeneration) {
    addReport(outbox, 1);
    addReport(outbox, 2); // the file with session 1 alone is now the previous generation
    std::ofstream(folder.path(SessionOutbox::kFileName)) << "{\"sessions\": [";
    SessionOutbox next = reopened();
    ASSERT_EQ(next.entries().size(), 1u);
    EXPECT_EQ(next.entries()[0].key, sessionKey(1));
    EXPECT_EQ(folder.readText(SessionOutbox::kDamagedFileName).value_or(""), "{\"sessions\": [");
}

TEST_F(SessionOutboxTest, OnlySessionReportsOfTheirOwnKeyAreKept) {
    const std::string a = sessionKey(1), c = sessionKey(3);
    nlohmann::json file = {{"version", 1},
                           {"sessions",
                            {{{"key", a}, {"body", sessionReport(a)}},
                             {{"key", 7}},
                             {{"key", sessionKey(2)}, {"body", R"({"not":"a session"})"}},
                             {{"key", sessionKey(4)}, {"body", sessionReport(c)}},
                             {{"key", c}, {"body", sessionReport(c)}}}}};
    const std::string text = file.dump();
    folder.writeAtomic(SessionOutbox::kFileName, text);
    SessionOutbox next = reopened();
    ASSERT_EQ(next.entries().size(), 2u);
    EXPECT_EQ(next.entries()[0].key, a);
    EXPECT_EQ(next.entries()[1].key, c);
    EXPECT_EQ(folder.readText(SessionOutbox::kForeignFileName).value_or(""), text);
    EXPECT_TRUE(log.contains("The session outbox " + folder.path(SessionOutbox::kFileName).string() +
                             " held 3 entries that are not a session report of this game (an entry without a "
                             "key and a body); kept aside in analytics_outbox.json.foreign and not sent"));

    // The outbox was written again without them: the next load finds nothing to set aside.
    log.clear();
    EXPECT_EQ(reopened().entries().size(), 2u);
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace lf
