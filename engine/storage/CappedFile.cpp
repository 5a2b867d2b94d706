/*
 * Reads a whole regular file into memory under a byte limit and gives back its contents, or a
 * status with a reason. The path is opened once, and type, size and bytes all come from that one
 * descriptor, so swapping the file at the path midway cannot mix two files.
 */
#include "engine/storage/CappedFile.hpp"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

#include "engine/storage/FileDescriptor.hpp"

namespace lf {

namespace {

std::string lastError() {
    return std::strerror(errno);
}

} // namespace

ReadResult CappedFile::read(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so a FIFO or device in the file's place cannot hold the game up.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        if (errno == ENOENT) {
            return {ReadStatus::Missing, {}, "missing"};
        }
        return {ReadStatus::Unreadable, {}, lastError()};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return {ReadStatus::Unreadable, {}, lastError()};
    }
    if (!S_ISREG(info.st_mode)) {
        return {ReadStatus::NotRegular, {}, "not a regular file"};
    }
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    // Refuses on the reported size before anything is read; a file of exactly maxBytes still
    // passes.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        return {ReadStatus::TooLarge, {}, tooLarge};
    }
    ReadResult result{ReadStatus::Ok, {}, {}};
    uint8_t chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A signal that arrives before any data is not a failure, so the read is simply tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return {ReadStatus::Unreadable, {}, lastError()};
        }
        if (n == 0) {
            return result;
        }
        // The file may grow while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            return {ReadStatus::TooLarge, {}, tooLarge};
        }
        result.bytes.insert(result.bytes.end(), chunk, chunk + n);
    }
}

} // namespace lf
