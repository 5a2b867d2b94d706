#pragma once

#include <vector>

namespace lf {

class Canvas;
class Dropdown;
class Engine;
class GameObject;
class InputField;

// Frame step 5: a pointer press of this frame clicks the topmost interactable button under it.
// Keeps its lists between presses, so routing a press allocates nothing.
class PointerRouter {
public:
    void route(Engine& engine);

private:
    bool routeToOpenDropdown(Engine& engine, float x, float y);

    std::vector<Dropdown*> dropdowns_;
    std::vector<InputField*> fields_;
    std::vector<Canvas*> canvases_;
    std::vector<GameObject*> order_;
};

} // namespace lf
