#include "engine/platform/Haptics.hpp"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(HapticsTest, TapsCountOnlyWhileEnabled) {
    Haptics haptics;
    EXPECT_TRUE(haptics.enabled());
    haptics.lightTap();
    haptics.setEnabled(false);
    haptics.lightTap();
    haptics.lightTap();
    EXPECT_EQ(haptics.tapCount(), 1);
    haptics.setEnabled(true);
    haptics.lightTap();
    EXPECT_EQ(haptics.tapCount(), 2);
}

} // namespace
} // namespace lf
