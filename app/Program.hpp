#pragma once

#include <string>
#include <vector>

namespace lf {

// The lanternfall program: parses the command line, builds the engine and the game's scenes,
// runs headless or in the window, and quits the way the app quits.
class Program {
public:
    // Returns the process exit code.
    static int run(const std::vector<std::string>& args);
};

} // namespace lf
