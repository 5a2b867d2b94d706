#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// How a canvas's layout follows the screen: matchWidthOrHeight blends scaling with the screen's
// width (0) and with its height (1). The window fits the portrait layout whole, so the blend only
// matters to screens whose shape differs from it.
class CanvasScaler : public Component {
public:
    float matchWidthOrHeight = 0;
};

} // namespace lf
