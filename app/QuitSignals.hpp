#pragma once

namespace lf {

// SIGINT, SIGTERM and SIGHUP ask the game to quit the way closing the window does: the frame loop
// ends and the program's one quit path runs (quit hooks, every store written and synced). A handler
// can only set a flag; the loops poll requested(). SIGPIPE is ignored: a failed write says more.
class QuitSignals {
public:
    // Installs the handlers; before the window starts, so SDL keeps them instead of its own.
    static void install();
    static bool requested();
};

} // namespace lf
