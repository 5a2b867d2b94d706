/*
 * Gates clicks on the button's state and picks the matching tint, with disabled taking precedence
 * over pressed.
 */
#include "engine/ui/Button.hpp"

namespace lf {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    onClick.invoke();
    return true;
}

Color Button::currentTint() const {
    if (!interactable) {
        return disabledTint;
    }
    return pressed ? pressedTint : normalTint;
}

} // namespace lf
