#include "engine/ui/RectTransform.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace lf {

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
}

Rect RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    if (parent) {
        if (auto* rt = parent->gameObject().getComponent<RectTransform>()) {
            return rt->rect();
        }
    }
    return {{0, 0}, Canvas::kReferenceSize};
}

Rect RectTransform::rect() const {
    Rect p = parentRect();
    Vec2 ps = p.size();
    Vec2 aMin{p.min.x + ps.x * anchorMin.x, p.min.y + ps.y * anchorMin.y};
    Vec2 aMax{p.min.x + ps.x * anchorMax.x, p.min.y + ps.y * anchorMax.y};
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 reference{lerpUnclamped(aMin.x, aMax.x, pivot.x), lerpUnclamped(aMin.y, aMax.y, pivot.y)};
    Vec2 pivotPos = reference + anchoredPosition;
    Vec2 min{pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y};
    return {min, min + size};
}

Vec2 RectTransform::worldScale() const {
    Vec3 s = transform().lossyScale();
    return {s.x, s.y};
}

Vec2 RectTransform::pivotPoint(const Rect& r) const {
    return {lerpUnclamped(r.min.x, r.max.x, pivot.x), lerpUnclamped(r.min.y, r.max.y, pivot.y)};
}

// A scaled element carries its children with it: each point is scaled about this element's pivot,
// then about every ancestor's in turn, as a scaled row moves its labels along with its backdrop.
Vec2 RectTransform::toWorld(Vec2 point) const {
    Vec3 local = transform().localScale();
    Vec2 scaled = point;
    // Most elements are unscaled: they need not lay themselves out again to find their pivot.
    if (local.x != 1 || local.y != 1) {
        Vec2 at = pivotPoint(rect());
        scaled = {at.x + (point.x - at.x) * local.x, at.y + (point.y - at.y) * local.y};
    }
    Transform* parent = transform().parent();
    if (!parent) {
        return scaled;
    }
    if (auto* rt = parent->gameObject().getComponent<RectTransform>()) {
        return rt->toWorld(scaled);
    }
    // Above the interface's own elements only the remaining scale applies, about this pivot.
    Vec3 above = parent->lossyScale();
    if (above.x == 1 && above.y == 1) {
        return scaled;
    }
    Vec2 at = pivotPoint(rect());
    return {at.x + (scaled.x - at.x) * above.x, at.y + (scaled.y - at.y) * above.y};
}

Rect RectTransform::worldRect() const {
    Rect r = rect();
    Rect out{toWorld(r.min), toWorld(r.max)};
    if (out.min.x > out.max.x) {
        std::swap(out.min.x, out.max.x);
    }
    if (out.min.y > out.max.y) {
        std::swap(out.min.y, out.max.y);
    }
    return out;
}

} // namespace lf
