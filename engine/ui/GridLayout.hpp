#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

// Lays the switched-on children of its object out in rows of cells from the top left, in sibling
// order, so copies added last appear last. Runs every frame while switched on.
class GridLayout : public Component {
public:
    Vec2 cellSize{200, 60};
    Vec2 spacing{10, 10};
    int columns = 1;
    float padding = 10;

    void layout();

protected:
    void onEnable() override { layout(); }
    void onFrame() override { layout(); }
};

} // namespace lf
