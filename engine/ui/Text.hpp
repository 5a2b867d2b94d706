#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"

namespace lf {

enum class TextAlign { Left, Center, Right };

// A text label; does not catch the pointer unless asked to.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 32;
    bool bold = false;
    TextAlign align = TextAlign::Center;
};

} // namespace lf
