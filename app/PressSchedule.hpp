#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace lf {

class Engine;

// A tester's presses (--press): each button is tapped where it is drawn when its moment of game
// time comes, so a run can open a panel a test or a screenshot needs.
class PressSchedule {
public:
    using Report = std::function<void(const std::string&)>;

    // Reports a press that found nothing to press.
    PressSchedule(std::vector<PressRequest> presses, Report report);

    // Call before each frame, after anything else that may press.
    void beforeFrame(Engine& engine);

private:
    std::vector<PressRequest> pending_;
    Report report_;
    bool lifting_ = false;
};

} // namespace lf
