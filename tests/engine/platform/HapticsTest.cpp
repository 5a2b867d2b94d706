/*
 * Switches taps on and off, with and without a motor, and compares the tap count with the pulses
 * that a fake motor has stored.
 */
#include "engine/platform/Haptics.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/HapticsMotor.hpp"

namespace lf {
namespace {

struct RecordingMotor : HapticsMotor {
    void vibrate(int milliseconds) override { pulses.push_back(milliseconds); }
    std::vector<int> pulses;
};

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

// With a motor the taps vibrate it, only while the switch is on; without one they only count.
TEST(HapticsTest, TapsVibrateTheMotorWhileEnabled) {
    Haptics haptics;
    RecordingMotor motor;
    // Only a pointer is handed over and the test keeps the motor. It is declared after haptics and
    // so is destroyed first; setMotor(nullptr) below drops the pointer before that happens.
    haptics.setMotor(&motor);
    haptics.lightTap();
    haptics.setEnabled(false);
    haptics.lightTap();
    haptics.setEnabled(true);
    haptics.lightTap();
    EXPECT_EQ(motor.pulses,
              (std::vector<int>{Haptics::kLightTapMilliseconds, Haptics::kLightTapMilliseconds}));
    haptics.setMotor(nullptr);
    haptics.lightTap();
    // Of the four taps, the one made while disabled does nothing and the last finds no motor,
    // which leaves two pulses but a count of three.
    EXPECT_EQ(motor.pulses.size(), 2u);
    EXPECT_EQ(haptics.tapCount(), 3);
}

} // namespace
} // namespace lf
