#include "engine/ui/RectTransform.hpp"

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

Rect RectTransform::worldRect() const {
    Rect r = rect();
    Vec2 s = worldScale();
    Vec2 pivotPos{lerpUnclamped(r.min.x, r.max.x, pivot.x), lerpUnclamped(r.min.y, r.max.y, pivot.y)};
    Vec2 toMin = r.min - pivotPos;
    Vec2 toMax = r.max - pivotPos;
    Rect out{{pivotPos.x + toMin.x * s.x, pivotPos.y + toMin.y * s.y},
             {pivotPos.x + toMax.x * s.x, pivotPos.y + toMax.y * s.y}};
    if (out.min.x > out.max.x) {
        std::swap(out.min.x, out.max.x);
    }
    if (out.min.y > out.max.y) {
        std::swap(out.min.y, out.max.y);
    }
    return out;
}

} // namespace lf
