#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiEvent.hpp"

namespace lf {

class Graphic;

// A clickable element. Its look follows the target graphic's tint: normal, pressed, disabled.
class Button : public Component {
public:
    bool interactable = true;
    UiEvent<> onClick;
    Graphic* targetGraphic = nullptr;
    Color normalTint = Color::white();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

    // Runs the listeners in the order added; a non-interactable or switched-off button does nothing.
    bool click();
    // Set by the pointer router while the pointer holds this button down.
    bool pressed = false;
    Color currentTint() const;
};

} // namespace lf
