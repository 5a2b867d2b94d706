/*
 * Sorts the requested presses by game time and starts at most one per frame; a press that lands is
 * lifted at the start of the next call, before another can begin.
 */
#include "app/PressSchedule.hpp"

#include <algorithm>
#include <sstream>

#include "app/ButtonTap.hpp"
#include "engine/core/Engine.hpp"

namespace lf {

PressSchedule::PressSchedule(std::vector<PressRequest> presses, Report report)
    : pending_(std::move(presses)), report_(std::move(report)) {
    // Stable, so presses for the same second keep the order they were given in.
    std::stable_sort(pending_.begin(), pending_.end(), [](const PressRequest& a, const PressRequest& b) {
        return a.gameSeconds < b.gameSeconds;
    });
}

void PressSchedule::beforeFrame(Engine& engine) {
    if (lifting_) {
        engine.input().releasePointer();
        lifting_ = false;
    }
    // A press that came due during another waits here for a later frame.
    if (pending_.empty() || engine.time().time < pending_.front().gameSeconds) {
        return;
    }
    PressRequest due = pending_.front();
    pending_.erase(pending_.begin());
    if (ButtonTap::press(engine, engine.findObject(due.button))) {
        lifting_ = true;
        return;
    }
    std::ostringstream line;
    line << "lanternfall: nothing named " << due.button << " could be pressed at " << due.gameSeconds << " s";
    report_(line.str());
}

} // namespace lf
