#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

// A texture drawn through a texture rectangle (uvRect), which scrolling backgrounds move.
class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{{0, 0}, {1, 1}};
};

} // namespace lf
