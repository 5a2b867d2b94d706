#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// Hides the rows of a rank list that have scrolled beyond the visible band of their container, so
// rows being stacked on or taken off the edges never spill over the rest of the screen. Sits on
// the row container; the player's row is never hidden.
class RankRowClip : public Component {
public:
    float visibleHalfHeight = 250; // rows whose centre lies further from the band's centre are hidden
    // The container height shown in the board's middle: the player's slot, unless the top of the
    // ladder holds the board's top slot.
    float bandCentre = 0;
    GameObject* keep = nullptr;

    // Shows the rows inside the band and hides the others; whoever moves rows calls it after.
    void clip();

protected:
    void onStart() override;
    void onFrame() override;

private:
    // Also after the scroll has moved and stacked rows at the end of the frame, so that whatever
    // draws the frame next sees rows and clipping that agree.
    Sequence clipAtEndOfFrames();
};

} // namespace lf
