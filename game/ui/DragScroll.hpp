#pragma once

#include <functional>

#include "engine/core/Component.hpp"

namespace lf {

class RectTransform;

// A vertical drag over an area: a press inside it starts the drag, moving the held pointer moves
// the offset with it (clamped to the range), the release ends it. Whoever owns the content lays
// it out from the offset when told. Taps do not scroll, and nothing here clicks.
class DragScroll : public Component {
public:
    RectTransform* area = nullptr;
    float minOffset = 0;
    float maxOffset = 0;
    std::function<void(float offset)> onScrolled;

    float offset() const { return offset_; }
    // Moves to `value` within the range and tells the owner.
    void scrollTo(float value);
    bool dragging() const { return dragging_; }

protected:
    void onFrame() override;
    void onDisable() override { dragging_ = false; }

private:
    float offset_ = 0;
    float lastY_ = 0;
    bool dragging_ = false;
};

} // namespace lf
