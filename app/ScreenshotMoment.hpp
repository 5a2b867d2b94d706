#pragma once

#include <filesystem>
#include <string>

namespace lf {

class Engine;

// When a run's screenshot is taken: at the end, or the first time a named object shows (a panel, a
// button that appears once an animation is over), which a fixed time could miss by a frame.
class ScreenshotMoment {
public:
    // An empty file takes no screenshot; an empty object waits for the end.
    ScreenshotMoment(std::string object, std::filesystem::path file);

    // Call before each frame: takes the screenshot of the frame drawn last if the object shows.
    void beforeFrame(Engine& engine);
    // At the end of the run; false (with a line on the standard error) when no screenshot was written.
    bool finish(Engine& engine);

    // Prints what the screenshot's frame submitted (--draw-stats).
    bool printDrawStats = false;

private:
    bool take(Engine& engine);

    std::string object_;
    std::filesystem::path file_;
    bool taken_ = false;
    bool failed_ = false;
};

} // namespace lf
