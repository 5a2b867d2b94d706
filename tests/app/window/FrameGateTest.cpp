#include <gtest/gtest.h>

#include <cmath>

#include "app/window/FrameGate.hpp"

namespace lf {
namespace {

struct RefreshCase {
    const char* name;
    double refreshHz;
    double jitterSeconds; // every other refresh comes this much early, the others as late
    int frameRate;
    int expectedFrames; // in one second of refreshes
};

class FrameGateRate : public testing::TestWithParam<RefreshCase> {};

TEST_P(FrameGateRate, RunsTheTargetRateOnAnyRefresh) {
    const RefreshCase& c = GetParam();
    FrameGate gate;
    int frames = 0;
    int refreshes = static_cast<int>(std::lround(c.refreshHz));
    for (int i = 0; i < refreshes; ++i) {
        double jitter = (i % 2 == 0 ? -1 : 1) * c.jitterSeconds;
        frames += gate.due(100.0 + i / c.refreshHz + jitter, c.frameRate) ? 1 : 0;
    }
    EXPECT_NEAR(frames, c.expectedFrames, 1);
}

INSTANTIATE_TEST_SUITE_P(
    FrameGate, FrameGateRate,
    testing::Values(RefreshCase{"sixtyOnSixty", 60, 0, 60, 60},
                    // A refresh a little early must not drop a frame and halve the rate.
                    RefreshCase{"sixtyOnJitteringSixty", 60, 0.0015, 60, 60},
                    RefreshCase{"sixtyOnHundredTwenty", 120, 0, 60, 60},
                    RefreshCase{"thirtyOnSixty", 60, 0, 30, 30},
                    // Fewer refreshes than frames asked for: every refresh runs one frame.
                    RefreshCase{"sixtyOnThirty", 30, 0, 60, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameGate, AStallRunsOneFrameNotABurst) {
    FrameGate gate;
    EXPECT_TRUE(gate.due(0.0, 60));
    EXPECT_TRUE(gate.due(1.0 / 60, 60));
    // The tab was throttled for two seconds.
    EXPECT_TRUE(gate.due(2.0, 60));
    EXPECT_FALSE(gate.due(2.0 + 1.0 / 240, 60));
    EXPECT_TRUE(gate.due(2.0 + 1.0 / 60, 60));
}

TEST(FrameGate, RestartRunsTheNextRefreshAtOnce) {
    FrameGate gate;
    EXPECT_TRUE(gate.due(5.0, 30));
    EXPECT_FALSE(gate.due(5.01, 30));
    gate.restart();
    EXPECT_TRUE(gate.due(5.011, 30));
}

} // namespace
} // namespace lf
