#include "app/QuitSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace lf {

namespace {

// A signal handler can reach nothing but a flag of this type.
volatile std::sig_atomic_t quitSignalled = 0;

void onQuitSignal(int) {
    quitSignalled = 1;
}

} // namespace

void QuitSignals::install() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // A closed terminal (SIGHUP) ends the game like any other request to stop.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    // A reader that leaves the pipe early makes the write fail instead of killing the game, which
    // then quits through its quit path (StandardStreams).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitSignals::requested() {
    return quitSignalled != 0;
}

} // namespace lf
