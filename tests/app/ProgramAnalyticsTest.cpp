/*
 * Runs the whole program headless against a local HTTP server to check how analytics sessions are
 * kept on disk and delivered. What links one run to the next is the data folder, where unsent
 * sessions wait in an outbox file. Each test looks at the exit code, the requests the server
 * received and what is left in the folder.
 */
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Program.hpp"
#include "support/ReservedPort.hpp"
#include "support/TempDir.hpp"
#include "support/TestHttpServer.hpp"

namespace lf {
namespace {

// Captured output is thrown away, so only the exit code is left to judge a run by. Both captures
// must be ended before returning, since a second capture of the same stream cannot start while one
// is active.
int runQuietly(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = Program::run(args);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

TEST(ProgramAnalyticsTest, ASessionMadeOfflineIsDeliveredWithTheNextRunsOwnEachOnce) {
    auto dir = test::freshTempDir();
    test::ReservedPort reserved;
    int port = reserved.port();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/v";
    // Both runs use this same list, so the second finds the first one's outbox and calls the same
    // address.
    std::vector<std::string> args = {"--headless", "--seconds",       "2", "--data-dir",
                                     dir.string(), "--analytics-url", url};

    ASSERT_EQ(runQuietly(args), 0);
    std::ifstream kept(dir / "analytics_outbox.json");
    nlohmann::json outbox = nlohmann::json::parse(kept);
    ASSERT_EQ(outbox["sessions"].size(), 1u);

    // The port has to be given up before the server is created on the same number.
    reserved.release();
    test::TestHttpServer server(port);
    ASSERT_EQ(runQuietly(args), 0);
    auto got = server.received();
    // One session kept from the first run plus the second run's own makes two.
    ASSERT_EQ(got.size(), 2u);
    std::set<std::string> keys;
    for (const auto& r : got) {
        EXPECT_EQ(r.path, "/v6/analytics/session");
        auto app = nlohmann::ordered_json::parse(r.body);
        EXPECT_EQ(app["game_key"], "lanternfall");
        EXPECT_EQ(app["sdk_version"], "2.5.0");
        keys.insert(app["session"]["key"].get<std::string>());
    }
    // Two requests could also be one session sent twice; two different keys rule that out.
    EXPECT_EQ(keys.size(), 2u);
    std::ifstream after(dir / "analytics_outbox.json");
    EXPECT_TRUE(nlohmann::json::parse(after)["sessions"].empty());
}

// A folder where the outbox belongs is set aside like any damaged file and costs no save; without
// an address it is not even looked at.
TEST(ProgramAnalyticsTest, AFolderInPlaceOfTheOutboxIsSetAsideWithoutAFalseLostSave) {
    for (bool withAddress : {true, false}) {
        SCOPED_TRACE(withAddress);
        auto dir = test::freshTempDir(withAddress ? "-address" : "-none");
        // The inner folder makes the obstacle non-empty, and finding it again under the .damaged
        // name shows that the folder was moved whole and not replaced by a new one.
        std::filesystem::create_directories(dir / "analytics_outbox.json" / "inside");
        test::TestHttpServer server;
        std::vector<std::string> args = {"--headless", "--seconds", "1", "--data-dir", dir.string()};
        if (withAddress) {
            args.insert(args.end(), {"--analytics-url", server.baseUrl()});
        }
        EXPECT_EQ(runQuietly(args), 0);
        // With an address the folder must have been renamed. Without one the renamed path must not
        // exist, which shows that the outbox was left alone.
        EXPECT_EQ(std::filesystem::is_directory(dir / "analytics_outbox.json.damaged" / "inside"),
                  withAddress);
        EXPECT_EQ(server.received().size(), withAddress ? 1u : 0u);
    }
}

} // namespace
} // namespace lf
