#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// Hides the rows of a rank list that have scrolled beyond the visible band of their container, so
// rows being stacked on or taken off the edges never spill over the rest of the screen. Sits on
// the row container; the player's row is never hidden.
class RankRowClip : public Component {
public:
    float visibleHalfHeight = 250; // rows whose centre lies further from the player's slot are hidden
    GameObject* keep = nullptr;

protected:
    void onStart() override;
    void onFrame() override;

private:
    // Also after the scroll has moved and stacked rows at the end of the frame, so that whatever
    // draws the frame next sees rows and clipping that agree.
    Sequence clipAtEndOfFrames();
    void clip();
};

} // namespace lf
