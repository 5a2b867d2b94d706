#pragma once

#include <exception>

#include <sys/wait.h>
#include <unistd.h>

namespace lf::test {

// Runs body in a forked copy of the test process and returns its wait status. The child leaves with
// _exit, so nothing of the parent (buffers, destructors) runs twice; an exception gives exit code 99.
template <typename Body> int runInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return status;
}

} // namespace lf::test
