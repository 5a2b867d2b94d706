#pragma once

#include <string_view>

namespace lf {

// Implemented by relay components (by convention named "...Calls") that turn animation events into
// calls of their own operations. Players offer every event to each switched-on receiver on the
// animated object, in component order.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Returns true when this receiver has an operation of that name (and has run it).
    virtual bool onAnimationEvent(std::string_view function) = 0;
};

} // namespace lf
