#pragma once

#include <string>
#include <vector>

namespace lf {

class Engine;

// The lanternfall program: parses the command line, builds the engine and the game's scenes,
// runs headless or in the window, and quits the way the app quits.
class Program {
public:
    // No data folder could be used: none could be named, or the one named was refused (the game
    // then plays without saving).
    static constexpr int kExitNoFolder = 1;
    // The game ran, but its last save is not on the disk.
    static constexpr int kExitSaveLost = 3;
    // Another game holds the data folder.
    static constexpr int kExitFolderInUse = 4;
    // A write to the standard output failed; the run ended through the quit path.
    static constexpr int kExitOutputLost = 5;

    // Returns the process exit code.
    static int run(const std::vector<std::string>& args);
    // The one way the program quits, whatever ended the run (window closed, time up, SIGINT,
    // SIGTERM or SIGHUP, the standard output lost): the engine's quit (quit hooks, every store written and
    // synced). Returns code, or when code is 0, kExitNoFolder for a refused folder and kExitSaveLost when the
    // last save did not reach the disk.
    static int quit(Engine& engine, int code);
};

} // namespace lf
