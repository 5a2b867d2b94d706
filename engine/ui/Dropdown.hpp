#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/UiEvent.hpp"

namespace lf {

class Text;

// A closed list showing one option; opening it lists the options and a choice selects one.
class Dropdown : public Component {
public:
    std::vector<std::string> options;
    Text* captionText = nullptr;
    bool interactable = true;
    bool expanded = false;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Selects an option (clamped into the list), updates the caption, fires on change.
    void setValue(int index);
    // Selects without firing the event (a panel setting its own start state).
    void setValueWithoutNotify(int index);
    void refreshShownValue();

private:
    int value_ = 0;
};

} // namespace lf
