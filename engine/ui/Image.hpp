#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace lf {

// A filled rectangle (optionally rounded, optionally showing a named sprite) on a canvas.
class Image : public Graphic {
public:
    std::string sprite;     // a named picture the renderer knows, or empty for a plain fill
    float cornerRadius = 0; // canvas units
    float fillAmount = 1;   // horizontal fill from the left, 0..1
};

} // namespace lf
