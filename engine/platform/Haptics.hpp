#pragma once

namespace lf {

// Short vibration feedback, behind one switch the player controls in the options. For now it only
// counts what a device backend would play.
class Haptics {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    // Does nothing while disabled.
    void lightTap();
    int tapCount() const { return tapCount_; }

private:
    bool enabled_ = true;
    int tapCount_ = 0;
};

} // namespace lf
