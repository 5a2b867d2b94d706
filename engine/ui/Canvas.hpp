#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

// Root of an interface tree, scaled from the 540 x 960 reference layout to the window. Canvases
// draw and take clicks in sortOrder; within one, later siblings lie on top.
class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceSize{540, 960};
    int sortOrder = 0;
};

} // namespace lf
