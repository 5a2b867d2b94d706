#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

struct Rect {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Layout of an interface element inside its parent's rectangle (or the canvas): anchors, pivot,
// anchored position and size delta, in canvas units with y up.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // Centred on its anchor point with a fixed size.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Stretched over the parent with the given margins (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle in canvas units, before this element's own scale.
    Rect rect() const;
    // The rectangle as drawn and hit-tested: scaled about its own pivot and moved with every scaled
    // ancestor.
    Rect worldRect() const;
    // A point in canvas units as drawn, under this element's and its ancestors' scales.
    Vec2 toWorld(Vec2 point) const;
    Vec2 worldScale() const;

private:
    Rect parentRect() const;
    Vec2 pivotPoint(const Rect& r) const;
};

} // namespace lf
