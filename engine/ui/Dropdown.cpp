/*
 * Clamps a chosen index into the option list, shows that option as the caption and reports real
 * changes.
 */
#include "engine/ui/Dropdown.hpp"

#include <algorithm>

#include "engine/ui/Text.hpp"

namespace lf {

void Dropdown::setValueWithoutNotify(int index) {
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    refreshShownValue();
}

void Dropdown::setValue(int index) {
    int before = value_;
    setValueWithoutNotify(index);
    expanded = false;
    // Compared after clamping: with three options and 2 selected, setValue(9) fires nothing.
    if (value_ != before) {
        onValueChanged.invoke(value_);
    }
}

void Dropdown::refreshShownValue() {
    if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size())) {
        captionText->text = options[value_];
    }
}

} // namespace lf
