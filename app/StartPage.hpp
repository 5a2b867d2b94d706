#pragma once

#include <string>

namespace lf {

class Engine;

// The page a run opens on (--page): taps the bottom bar's tab of that name once the first stage
// scene has started, as a player would, so a headless screenshot can show any page.
class StartPage {
public:
    explicit StartPage(std::string tab) : tab_(std::move(tab)) {}

    // Call before each frame. Returns false once, when no tab has the name.
    bool beforeFrame(Engine& engine);

private:
    std::string tab_;
    int startedFrames_ = 0;
    bool done_ = false;
};

} // namespace lf
