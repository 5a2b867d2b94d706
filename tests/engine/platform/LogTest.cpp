/*
 * Adds lines to an in-memory log and reads them back oldest first, then checks the limit on kept
 * lines and the optional copy to stderr.
 */
#include "engine/platform/Log.hpp"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(LogTest, CapturesLinesWithTheirLevelAndMatchesWholeLinesOnly) {
    Log log;
    log.info("loaded level 3");
    log.error("missing sprite");

    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Info);
    EXPECT_EQ(log.entries()[0].text, "loaded level 3");
    EXPECT_EQ(log.entries()[1].level, LogLevel::Error);
    EXPECT_TRUE(log.contains("missing sprite"));
    EXPECT_FALSE(log.contains("missing"));
    EXPECT_FALSE(log.contains("missing sprite!"));

    log.clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(log.contains("missing sprite"));
}

TEST(LogTest, DropsTheOldestLinesPastItsCapacity) {
    Log log(3);
    for (const char* line : {"a", "b", "c", "d", "e"}) {
        log.info(line);
    }
    // Five lines against a capacity of 3 leave c, d and e, and contains() no longer finds the
    // dropped ones.
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries().front().text, "c");
    EXPECT_EQ(log.entries().back().text, "e");
    EXPECT_FALSE(log.contains("b"));
}

TEST(LogTest, EchoesToStderrOnlyWhenAskedTo) {
    Log log;
    testing::internal::CaptureStderr();
    log.info("quiet");
    log.setEcho(true);
    log.info("hello");
    log.error("boom");
    // This ends the capture begun above, so it has to come after the last log call. The line
    // "quiet" was logged before the echo was switched on, so it is missing here although the log
    // still holds it.
    const std::string written = testing::internal::GetCapturedStderr();

    EXPECT_EQ(written, "[info] hello\n[error] boom\n");
    EXPECT_TRUE(log.contains("quiet"));
}

} // namespace
} // namespace lf
