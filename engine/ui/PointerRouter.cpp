/*
 * Gives a pointer press to at most one control. A button held from an earlier press is let go once
 * the pointer is up; then an open dropdown may take the press, and otherwise every input field
 * loses focus and the topmost graphic under the point decides who answers. Between frames the held
 * button lives in input.pressedObject.
 */
#include "engine/ui/PointerRouter.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiDrawOrder.hpp"

namespace lf {

namespace {

GameObject* topmostHit(const std::vector<GameObject*>& order, Vec2 point) {
    // The draw order runs back to front, so walking it from its end finds what is drawn on top
    // first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* graphic = (*it)->getComponent<Graphic>();
        auto* rt = (*it)->getComponent<RectTransform>();
        if (graphic && rt && graphic->raycastTarget && graphic->isActiveAndEnabled() &&
            rt->worldRect().contains(point)) {
            return *it;
        }
    }
    return nullptr;
}

template <class T> T* handlerAbove(GameObject* object) {
    // The graphic hit is often a child of the control, so the search climbs its ancestors; a
    // disabled handler is passed over.
    for (Transform* t = &object->transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().getComponent<T>(); c && c->isActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

void releaseButton(Input& input) {
    if (auto held = input.pressedObject.lock()) {
        if (auto* b = held->getComponent<Button>()) {
            b->pressed = false;
        }
    }
    input.pressedObject.reset();
}

} // namespace

// An open list takes the press first: inside it selects an option, outside it closes.
bool PointerRouter::routeToOpenDropdown(Engine& engine, float x, float y) {
    Vec2 point{x, y};
    engine.findComponents(dropdowns_);
    for (Dropdown* d : dropdowns_) {
        if (!d->expanded || !d->isActiveAndEnabled()) {
            continue;
        }
        auto* rt = d->gameObject().getComponent<RectTransform>();
        if (rt) {
            Rect r = rt->worldRect();
            float h = r.size().y;
            for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
                // Options hang below the bar, each one bar height tall: with r.min.y 100 and h 40,
                // option 0 covers y 60 to 100 and option 1 covers 20 to 60.
                Rect option{{r.min.x, r.min.y - h * (i + 1)}, {r.max.x, r.min.y - h * i}};
                if (option.contains(point)) {
                    d->setValue(i);
                    return true;
                }
            }
        }
        // Closing uses up the press too, otherwise a press on the bar of an open dropdown would
        // open it again in route().
        d->expanded = false;
        return true;
    }
    return false;
}

void PointerRouter::route(Engine& engine) {
    Input& input = engine.input();
    if (!input.pointerHeld()) {
        releaseButton(input);
    }
    if (!input.pointerPressedThisFrame()) {
        return;
    }
    Vec2 point = input.pointerPosition();
    if (routeToOpenDropdown(engine, point.x, point.y)) {
        return;
    }
    engine.findComponents(fields_);
    for (InputField* field : fields_) {
        field->deactivate();
    }
    uiDrawOrder(engine, order_, canvases_);
    GameObject* hit = topmostHit(order_, point);
    if (!hit) {
        return;
    }
    if (auto* field = handlerAbove<InputField>(hit)) {
        field->focus();
        return;
    }
    if (auto* dropdown = handlerAbove<Dropdown>(hit)) {
        dropdown->expanded = dropdown->interactable && !dropdown->expanded;
        return;
    }
    if (auto* slider = handlerAbove<Slider>(hit)) {
        if (auto* rt = slider->gameObject().getComponent<RectTransform>()) {
            Rect r = rt->worldRect();
            // A bar from x 100 to 300 pressed at 250 gives 150 / 200 = 0.75; a bar without width
            // gives 0 instead of dividing by zero.
            slider->pressAt(r.size().x > 0 ? (point.x - r.min.x) / r.size().x : 0);
        }
        return;
    }
    if (auto* button = handlerAbove<Button>(hit)) {
        releaseButton(input);
        button->pressed = button->interactable;
        input.pressedObject = button->gameObject().weakSelf();
        button->click();
    }
}

} // namespace lf
