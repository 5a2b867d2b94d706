/*
 * Switches the graphics of each row on or off by the row's height in the container, once in the
 * frame update and again at the frame's end, after putting the kept row last among its siblings.
 */
#include "game/rank/RankRowClip.hpp"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

void RankRowClip::onStart() {
    startSequence(clipAtEndOfFrames());
}

void RankRowClip::onFrame() {
    clip();
}

Sequence RankRowClip::clipAtEndOfFrames() {
    while (true) {
        co_await endOfFrame();
        clip();
    }
}

void RankRowClip::clip() {
    // Rows made during the scroll come after the kept row; it must stay drawn on top of them.
    if (keep && keep->transform().parent() == &transform() &&
        keep->transform().siblingIndex() != transform().childCount() - 1) {
        keep->transform().setAsLastSibling();
    }
    std::vector<Graphic*> graphics;
    for (Transform* child : transform().children()) {
        GameObject& row = child->gameObject();
        auto* rt = row.getComponent<RectTransform>();
        if (&row == keep || !rt || !row.activeSelf()) {
            continue;
        }
        // Half a unit of slack keeps edge rows shown: with centre 0 and half height 250, a row at
        // 250.4 stays and one at 251 is hidden.
        bool inside = std::abs(rt->anchoredPosition.y - bandCentre) <= visibleHalfHeight + 0.5f;
        graphics.clear();
        row.getComponentsInChildren<Graphic>(graphics, true);
        // Only the graphics are switched; a deactivated row would be skipped above and never be
        // shown again from here.
        for (Graphic* g : graphics) {
            if (g->enabled() != inside) {
                g->setEnabled(inside);
            }
        }
    }
}

} // namespace lf
