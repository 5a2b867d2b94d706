/*
 * Turns the held pointer's vertical movement, frame by frame, into a clamped offset passed to
 * onScrolled.
 */
#include "game/ui/DragScroll.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

void DragScroll::scrollTo(float value) {
    // std::clamp needs low <= high, so a maxOffset below minOffset pins the offset to minOffset.
    offset_ = std::clamp(value, minOffset, std::max(minOffset, maxOffset));
    if (onScrolled) {
        onScrolled(offset_);
    }
}

void DragScroll::onFrame() {
    const Input& input = engine().input();
    if (input.pointerPressedThisFrame()) {
        dragging_ = area && area->worldRect().contains(input.pointerPosition());
        lastY_ = input.pointerPosition().y;
        return;
    }
    if (!dragging_ || !input.pointerHeld()) {
        dragging_ = false;
        return;
    }
    float y = input.pointerPosition().y;
    if (y != lastY_) {
        scrollTo(offset_ + (y - lastY_));
        // Moves on even when the offset was clamped, so a reversed drag scrolls back at once.
        lastY_ = y;
    }
}

} // namespace lf
