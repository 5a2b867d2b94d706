#include "engine/storage/FolderLock.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

#ifndef __EMSCRIPTEN__
namespace {

// Never through a link, never waiting on a FIFO.
int openLockFile(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

} // namespace
#endif

FolderLock::FolderLock(const std::filesystem::path& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
    state_ = State::Held;
#else
    const std::filesystem::path file = folder / kFileName;
    fd_ = openLockFile(file);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Whatever stands in its place (a link, a FIFO, a folder) is not the game's: it is set aside.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        std::filesystem::path aside = file;
        aside += ".damaged";
        ::rename(file.c_str(), aside.c_str());
        fd_ = openLockFile(file);
    }
    if (fd_ < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    reason_ = std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
#endif
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace lf
