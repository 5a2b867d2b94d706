/*
 * Keeps the slider's value within its range and mirrors it in the anchors of the fill and handle.
 * Presses and direct changes both go through setValue.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace lf {

void Slider::setValue(float v) {
    // The bounds may be given in reverse, but std::clamp needs them ordered.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    bool changed = v != value_;
    value_ = v;
    // Runs before the event, so listeners find the bar already moved.
    layout();
    if (changed) {
        onValueChanged.invoke(v);
    }
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0;
    }
    // Also works reversed: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::pressAt(float fraction) {
    if (!interactable) {
        return;
    }
    setValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::layout() {
    float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {t, 1};
        fillRect->sizeDelta = {0, 0};
        fillRect->anchoredPosition = {0, 0};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, 0};
        handleRect->anchorMax = {t, 1};
    }
}

} // namespace lf
