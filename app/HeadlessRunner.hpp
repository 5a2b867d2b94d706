#pragma once

#include <functional>
#include <string>

namespace lf {

class Engine;

// Runs the game without a window in fixed frames, as fast as the machine allows, reporting a
// progress line every minute of game time (or as often as asked).
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine) : engine_(engine) {}

    double progressEverySeconds = 60; // of game time between progress lines
    // Runs until `seconds` of game time have passed, and at least until the stored stage scene
    // has had its first frame. Stops early if the game asks to quit.
    void run(double seconds, const std::function<void(const std::string&)>& progress,
             const std::function<void()>& beforeFrame = {});
    bool stageReady() const;

private:
    Engine& engine_;
};

} // namespace lf
