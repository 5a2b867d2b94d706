/*
 * Places each active child that has a RectTransform by overwriting its anchors, pivot, position
 * and size from its running index.
 */
#include "engine/ui/GridLayout.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

void GridLayout::layout() {
    // At least 1, since index is divided by it below.
    int cols = std::max(1, columns);
    // Two columns of 200 with spacing 10 make 410, so the cell centres lie at x = -105 and 105.
    float rowWidth = cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
    int index = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        auto* rt = o.getComponent<RectTransform>();
        if (!o.activeSelf() || !rt) {
            continue;
        }
        int col = index % cols;
        int row = index / cols;
        // Counted only for placed children, so skipped ones leave no gap.
        ++index;
        // Anchored at the parent's top centre; pivot in the cell's middle.
        float x = -rowWidth * 0.5f + cellSize.x * (static_cast<float>(col) + 0.5f) +
                  spacing.x * static_cast<float>(col);
        float y =
            -padding - cellSize.y * (static_cast<float>(row) + 0.5f) - spacing.y * static_cast<float>(row);
        rt->anchorMin = rt->anchorMax = {0.5f, 1};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = cellSize;
    }
}

} // namespace lf
