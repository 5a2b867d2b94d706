#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/UiEvent.hpp"

namespace lf {

class RectTransform;

// A bar with a fill (and optional handle) showing value between minValue and maxValue.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changes.
    void setValue(float v);
    float normalizedValue() const;
    // Applies a press at a horizontal fraction of the bar (0 left, 1 right).
    void pressAt(float fraction);

private:
    void layout();
    float value_ = 0;
};

} // namespace lf
