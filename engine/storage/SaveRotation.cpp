#include "engine/storage/SaveRotation.hpp"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lf {

namespace {

bool unsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

} // namespace

SaveRotation::SaveRotation(std::filesystem::path target, std::filesystem::path backup,
                           std::filesystem::path temporary)
    : folderPath_(target.parent_path()), target_(target.filename().string()),
      backup_(backup.filename().string()), temporary_(temporary.filename().string()) {}

SaveRotation::~SaveRotation() {
    if (folder_.valid() && spare_.valid() && stands(temporary_, spare_)) {
        ::unlinkat(folder_.get(), temporary_.c_str(), 0);
    }
}

// Swaps what two names in the folder stand for, atomically; the browser's file system has no such
// call, so its saves always take the fresh file.
bool SaveRotation::exchange(const std::string& a, const std::string& b) const {
#ifdef __EMSCRIPTEN__
    (void)a;
    (void)b;
    errno = ENOSYS;
    return false;
#else
    return ::renameat2(folder_.get(), a.c_str(), folder_.get(), b.c_str(), RENAME_EXCHANGE) == 0;
#endif
}

bool SaveRotation::identify(Held& file) {
    struct stat info {};
    if (::fstat(file.fd.get(), &info) != 0) {
        return false;
    }
    file.device = static_cast<uint64_t>(info.st_dev);
    file.inode = static_cast<uint64_t>(info.st_ino);
    file.size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool SaveRotation::stands(const std::string& name, const Held& file) const {
    struct stat info {};
    return ::fstatat(folder_.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           static_cast<uint64_t>(info.st_dev) == file.device &&
           static_cast<uint64_t>(info.st_ino) == file.inode;
}

bool SaveRotation::makeSpare() {
    // Whatever stands at the temporary's name is not ours: removed, never opened.
    ::unlinkat(folder_.get(), temporary_.c_str(), 0);
    Held spare;
    spare.fd = FileDescriptor(::openat(folder_.get(), temporary_.c_str(),
                                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!spare.valid() || !identify(spare)) {
        return false;
    }
    spare_ = std::move(spare);
    return true;
}

bool SaveRotation::fill(Held& file, std::span<const uint8_t> bytes) {
    off_t at = 0;
    while (static_cast<size_t>(at) < bytes.size()) {
        const ssize_t n = ::pwrite(file.fd.get(), bytes.data() + at, bytes.size() - at, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        at += n;
    }
    if (file.size > bytes.size() && ::ftruncate(file.fd.get(), at) != 0) {
        return false;
    }
    file.size = bytes.size();
    return true;
}

bool SaveRotation::write(std::span<const uint8_t> bytes) {
    if (!exchangeWorks_ || !folder_.valid() || !current_.valid() || !previous_.valid()) {
        return false;
    }
    // Something else at a name since the last save (a person's edit, a planted link) means the
    // generations are no longer these files: the fresh write takes over from what stands there.
    if (!stands(target_, current_) || !stands(backup_, previous_)) {
        forget();
        return false;
    }
    if ((!spare_.valid() || !stands(temporary_, spare_)) && !makeSpare()) {
        return false;
    }
    if (!fill(spare_, bytes)) {
        // The spare may be torn; it is nobody's generation, and the fresh write removes it.
        spare_ = {};
        return false;
    }
    if (!exchange(temporary_, target_)) {
        exchangeWorks_ = !unsupported(errno);
        forget();
        return false;
    }
    // A name changed between the check and the exchange: the fresh write puts the file back.
    if (!stands(target_, spare_)) {
        forget();
        return false;
    }
    Held replaced = std::exchange(current_, std::move(spare_));
    if (!exchange(temporary_, backup_)) {
        // The file is saved; its ".bak" is one generation older until the next fresh write.
        forget();
        return true;
    }
    spare_ = std::exchange(previous_, std::move(replaced));
    return true;
}

void SaveRotation::adopt(FileDescriptor fd, uint64_t replacedDevice, uint64_t replacedInode) {
    const bool replacedCurrent = current_.valid() && replacedInode != 0 &&
                                 current_.device == replacedDevice && current_.inode == replacedInode;
    previous_ = replacedCurrent ? std::move(current_) : Held{};
    current_ = {};
    current_.fd = std::move(fd);
    if (!identify(current_)) {
        current_ = {};
    }
    // The fresh write went through the temporary's name, which the spare no longer holds.
    spare_ = {};
    // The folder the fresh file was written in, which may have been made again since.
    folder_ = FileDescriptor(::open(folderPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void SaveRotation::forget() {
    folder_ = {};
    current_ = {};
    previous_ = {};
    spare_ = {};
}

} // namespace lf
