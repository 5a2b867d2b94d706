/*
 * Feeds the engine's keyboard events, in order, to the one focused and active input field, and
 * does nothing when there is none. The field is chosen once per call, so later events never move
 * on to another field.
 */
#include "engine/ui/KeyboardRouter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/InputField.hpp"

namespace lf {

namespace {

InputField* focusedField(Engine& engine) {
    for (InputField* field : engine.findComponents<InputField>()) {
        if (field->focused() && field->isActiveAndEnabled()) {
            return field;
        }
    }
    return nullptr;
}

void apply(InputField& field, const KeyboardEvent& event) {
    switch (event.key) {
    case 0:
        field.typeText(event.text);
        break;
    case Keys::kBackspace:
        field.backspace();
        break;
    case Keys::kReturn:
        field.submit();
        break;
    case Keys::kEscape:
        field.cancel();
        break;
    default:
        break;
    }
}

} // namespace

void routeKeyboard(Engine& engine) {
    const auto& events = engine.input().keyboardEvents();
    if (events.empty()) {
        return;
    }
    InputField* field = focusedField(engine);
    if (!field) {
        return;
    }
    // A listener may hide the field or focus another one; neither sees the keys that follow.
    std::weak_ptr<GameObject> alive = field->gameObject().weakSelf();
    // Loops over a copy, so a listener cannot disturb the iteration. The expiry test comes first
    // because field may dangle after it. After Enter ends the edit, text typed behind it is
    // dropped unless a listener focused the field again.
    for (const KeyboardEvent& event : std::vector<KeyboardEvent>(events)) {
        if (alive.expired() || !field->focused()) {
            return;
        }
        apply(*field, event);
    }
}

} // namespace lf
