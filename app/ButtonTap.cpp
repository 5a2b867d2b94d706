/*
 * Turns a request to press a button into a pointer press at the centre of its world rectangle, so
 * that it passes through the engine's input.
 */
#include "app/ButtonTap.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

bool ButtonTap::press(Engine& engine, GameObject* object) {
    if (!object) {
        return false;
    }
    auto* button = object->getComponent<Button>();
    auto* rect = object->getComponent<RectTransform>();
    if (!button || !rect || !button->interactable || !button->isActiveAndEnabled()) {
        return false;
    }
    engine.input().pressPointer(rect->worldRect().center());
    return true;
}

} // namespace lf
