#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace lf {

class Engine;

// A tester's full-screen ad requests (--show-ad), made through the kit's advertising controller
// when their moment of game time comes, and a line for each thing that follows: the request's
// answer, the ad coming on screen, its closing (with the game clock, frozen meanwhile) and, for a
// rewarded ad, whether the reward was granted.
class AdRequestSchedule {
public:
    using Report = std::function<void(const std::string&)>;

    AdRequestSchedule(std::vector<ShowAdRequest> requests, Report report);

    // Call before each frame.
    void beforeFrame(Engine& engine);

private:
    void request(Engine& engine, const ShowAdRequest& r);
    void watchScreen(Engine& engine);

    std::vector<ShowAdRequest> pending_;
    Report report_;
    bool onScreen_ = false;
    double shownAtRealSeconds_ = 0;
    double shownAtGameSeconds_ = 0;
};

} // namespace lf
