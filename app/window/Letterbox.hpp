#pragma once

#include "engine/core/Math.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

// How the portrait content sits in a render output of any size: scaled uniformly to fit, centred,
// with bands on the long side. Maps canvas units (origin bottom left, y up) to output pixels (origin
// top left, y down) and back. A value recomputed whenever the output size is read.
class Letterbox {
public:
    // Which sides of a canvas rectangle lie on the canvas's own edges: a background drawn there
    // carries on into the bands to the output's edge, so a tall phone shows no bars.
    struct Sides {
        bool left = false, right = false, top = false, bottom = false;
        bool any() const { return left || right || top || bottom; }
    };

    explicit Letterbox(Vec2 outputPixels, Vec2 contentUnits = Canvas::kReferenceSize);

    // Output pixels per canvas unit.
    float scale() const { return scale_; }
    // The content's area in output pixels: min is the top-left corner, max the bottom-right.
    Rect contentPixels() const { return content_; }
    Vec2 outputPixels() const { return output_; }

    Vec2 toPixels(Vec2 canvas) const;
    Vec2 toCanvas(Vec2 pixel) const;
    // A canvas rectangle (y up) as output pixels (min top left).
    Rect toPixels(const Rect& canvas) const;
    Rect outputRect() const { return {{0, 0}, output_}; }
    Sides edgesOf(const Rect& canvas) const;
    // The pixel rectangle with the given sides pushed out to the output's edges.
    Rect extend(Rect pixels, Sides sides) const;
    // A pointer position in window coordinates, which differ from output pixels on high-DPI screens.
    Vec2 windowToCanvas(Vec2 windowPoint, Vec2 windowSize) const;

private:
    Vec2 output_;
    Vec2 units_;
    float scale_ = 1;
    Rect content_;
};

} // namespace lf
