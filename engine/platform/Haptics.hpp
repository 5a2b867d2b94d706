#pragma once

namespace lf {

class HapticsMotor;

// Short vibration feedback, behind one switch the player controls in the options. Counts every
// tap it plays and vibrates the motor the front end found, if any (none headless or without one).
class Haptics {
public:
    static constexpr int kLightTapMilliseconds = 20;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // The motor stays the caller's; none detaches it.
    void setMotor(HapticsMotor* motor) { motor_ = motor; }
    bool hasMotor() const { return motor_ != nullptr; }

    // Does nothing while disabled.
    void lightTap();
    int tapCount() const { return tapCount_; }

private:
    bool enabled_ = true;
    int tapCount_ = 0;
    HapticsMotor* motor_ = nullptr;
};

} // namespace lf
