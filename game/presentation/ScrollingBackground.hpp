#pragma once

#include "engine/core/Component.hpp"

namespace lf {

class RawImage;

// Scrolls a repeating interface texture endlessly by moving the texture rectangle of a raw image
// at the end of every frame while this object is switched on; the size is left alone. Switching
// on again carries on from where the rectangle is.
class ScrollingBackground : public Component {
public:
    RawImage* _img = nullptr;
    float _x = 0;    // texture widths per second, before speed
    float _y = 0;    // texture heights per second, before speed
    float speed = 0; // common factor on _x and _y

protected:
    void onEnable() override;

private:
    Sequence StartScroll();
    void scrollStep(float dtSeconds);
};

} // namespace lf
