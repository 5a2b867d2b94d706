#include "engine/storage/DataFolder.hpp"

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

namespace {

// Closes on scope exit so every early return releases the descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Close errors can report a failed delayed write, so the writer checks them.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeSynced(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        return false;
    }
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        return false;
    }
    return fd.close();
}

// Makes the rename itself survive a power cut. Some file systems refuse fsync on folders; the new
// file is in place by then either way, so a failure here is not reported.
void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());
    }
}

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_);
    if (!std::filesystem::is_directory(root_)) {
        throw std::filesystem::filesystem_error("data folder is not a directory", root_,
                                                std::make_error_code(std::errc::not_a_directory));
    }
}

bool DataFolder::isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // ':' would make a drive-relative path on some systems.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::filesystem::path DataFolder::path(std::string_view name) const {
    if (!isSafeName(name)) {
        throw std::invalid_argument("unsafe data file name");
    }
    return root_ / std::filesystem::path(name);
}

bool DataFolder::exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::exists(path(name), ec);
}

bool DataFolder::remove(std::string_view name) {
    std::error_code ec;
    return std::filesystem::remove(path(name), ec);
}

bool DataFolder::rename(std::string_view from, std::string_view to) {
    const auto source = path(from);
    const auto target = path(to);
    if (::rename(source.c_str(), target.c_str()) != 0) {
        return false;
    }
    syncFolder(root_);
    return true;
}

std::optional<std::vector<uint8_t>> DataFolder::read(std::string_view name) const {
    FileDescriptor fd(::open(path(name).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

std::optional<std::string> DataFolder::readText(std::string_view name) const {
    auto bytes = read(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool DataFolder::writeAtomic(std::string_view name, std::span<const uint8_t> bytes) {
    const auto target = path(name);
    auto temporary = target;
    temporary += ".tmp";
    if (!writeSynced(temporary, bytes) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(root_);
    return true;
}

bool DataFolder::writeAtomic(std::string_view name, std::string_view text) {
    return writeAtomic(name, asBytes(text));
}

} // namespace lf
