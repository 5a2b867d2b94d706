#include "app/window/FrameGate.hpp"

#include <algorithm>

namespace lf {

bool FrameGate::due(double nowSeconds, int frameRate) {
    double period = 1.0 / std::max(frameRate, 1);
    if (!started_) {
        started_ = true;
        next_ = nowSeconds + period;
        return true;
    }
    if (nowSeconds < next_ - kSlackSeconds) {
        return false;
    }
    next_ += period;
    if (next_ < nowSeconds) {
        // Far behind (a stalled tab, a slow frame): no burst of frames to catch up.
        next_ = nowSeconds + period;
    }
    return true;
}

} // namespace lf
