#include "app/QuitSignals.hpp"

#include <csignal>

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
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool QuitSignals::requested() {
    return quitSignalled != 0;
}

} // namespace lf
