#pragma once

#include <string>
#include <vector>

namespace lf {

class Engine;

// The lanternfall program: parses the command line, builds the engine and the game's scenes,
// runs headless or in the window, and quits the way the app quits.
class Program {
public:
    // The game ran, but its last save is not on the disk.
    static constexpr int kExitSaveLost = 3;

    // Returns the process exit code.
    static int run(const std::vector<std::string>& args);
    // The one way the program quits, whatever ended the run (window closed, time up, SIGINT or
    // SIGTERM): the engine's quit (quit hooks, every store written and synced). Returns code, or
    // kExitSaveLost when code is 0 and the last save did not reach the disk.
    static int quit(Engine& engine, int code);
};

} // namespace lf
