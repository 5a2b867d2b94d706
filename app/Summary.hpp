#pragma once

#include <string>

namespace lf {

class Engine;

// The one-line JSON view of the game's state that --summary prints at the end of a run.
class Summary {
public:
    static std::string json(Engine& engine);
    // The short line headless runs print once per minute of game time.
    static std::string progressLine(Engine& engine);
};

} // namespace lf
