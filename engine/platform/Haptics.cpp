/*
 * Plays a tap while enabled; it is counted even when no motor is attached.
 */
#include "engine/platform/Haptics.hpp"

#include "engine/platform/HapticsMotor.hpp"

namespace lf {

void Haptics::lightTap() {
    if (!enabled_) {
        return;
    }
    ++tapCount_;
    if (motor_) {
        motor_->vibrate(kLightTapMilliseconds);
    }
}

} // namespace lf
