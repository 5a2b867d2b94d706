#pragma once

namespace lf {

// Decides which of the display's refreshes run a game frame, so a page driven by animation frames
// keeps the game's target rate the way the desktop pacer's sleep does: a 120 Hz screen runs a
// 60 fps game every other refresh, a 60 Hz screen every refresh despite timer jitter.
class FrameGate {
public:
    // A refresh may come this much earlier than the schedule and still run a frame.
    static constexpr double kSlackSeconds = 0.002;

    // True when a frame should run at nowSeconds (any steady clock) for the given frames per second.
    bool due(double nowSeconds, int frameRate);
    // Starts the schedule afresh at the next refresh (after a pause, the page shown again).
    void restart() { started_ = false; }

private:
    double next_ = 0;
    bool started_ = false;
};

} // namespace lf
