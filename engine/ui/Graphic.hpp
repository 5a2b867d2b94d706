#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

// Something drawn on a canvas with a colour; raycastTarget graphics catch pointer presses.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

} // namespace lf
