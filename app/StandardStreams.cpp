#include "app/StandardStreams.hpp"

#include <cerrno>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace lf {

namespace {

void standIn(int fd, const char* device) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
        return;
    }
    // The lowest free number is fd itself, as every lower one is open.
    int opened = ::open(device, fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

} // namespace

void StandardStreams::guard() {
    standIn(STDIN_FILENO, "/dev/null");
    standIn(STDOUT_FILENO, "/dev/full");
    standIn(STDERR_FILENO, "/dev/null");
}

bool StandardStreams::outputLost() {
    return std::cout.fail();
}

} // namespace lf
