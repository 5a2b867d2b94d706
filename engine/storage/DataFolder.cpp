#include "engine/storage/DataFolder.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Log.hpp"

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

std::string lastError() {
    return std::strerror(errno);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            errno = ENOSPC;
        }
        if (n <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// A stale temporary, or a link or file someone put in its place, is removed first (unlink takes a
// link itself, never what it points at); the exclusive create then fails rather than follow a link
// or reuse a file that appeared in between.
bool writeFresh(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    ::unlink(file.c_str());
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid() || !writeAll(fd.get(), bytes)) {
        return false;
    }
    return fd.close();
}

// Some file systems refuse fsync on folders or on files opened read-only; the data is in place by
// then either way, so only a failing open counts.
bool syncPath(const std::filesystem::path& path, int extraFlags) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags));
    if (!fd.valid()) {
        return false;
    }
    ::fsync(fd.get());
    return true;
}

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root, Log* log, WallClock clock)
    : root_(std::move(root)), log_(log), clock_(clock ? std::move(clock) : WallClock(steadySeconds)),
      lastSync_(clock_()), lastRootCheck_(lastSync_) {
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    refusal_ = unsafeReason();
    if (refused()) {
        say("the data folder " + root_.string() + " " + refusal_ + "; nothing will be saved this launch");
    }
}

FolderLock::State DataFolder::lock() {
    if (refused()) {
        return FolderLock::State::Unavailable;
    }
    lock_ = std::make_unique<FolderLock>(root_);
    if (lock_->state() == FolderLock::State::InUse) {
        refusal_ = "is in use by another game";
    } else if (lock_->state() == FolderLock::State::Unavailable) {
        say("could not lock the data folder " + root_.string() + " (" + lock_->reason() +
            "); playing on without the lock");
    }
    return lock_->state();
}

std::string DataFolder::unsafeReason() const {
    struct stat info {};
    if (::stat(root_.c_str(), &info) != 0) {
        return std::string("cannot be made (") + lastError() + ")";
    }
    if (!S_ISDIR(info.st_mode)) {
        return "is not a folder";
    }
#ifndef __EMSCRIPTEN__
    // The browser's storage belongs to the page alone; its folders carry no real owner or mode.
    if (info.st_uid != ::geteuid()) {
        return "belongs to another user";
    }
    if ((info.st_mode & S_IWOTH) && !(info.st_mode & S_ISVTX)) {
        return "may be written by everyone (and has no sticky bit)";
    }
#endif
    return {};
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
    return std::filesystem::exists(std::filesystem::symlink_status(path(name), ec));
}

bool DataFolder::remove(std::string_view name) {
    const auto file = path(name);
    if (refused()) {
        return false;
    }
    if (auto it = kept_.find(name); it != kept_.end()) {
        kept_.erase(it);
    }
    std::error_code ec;
    bool removed = std::filesystem::remove(file, ec);
    if (removed) {
        markUnsynced(".");
    }
    return removed;
}

bool DataFolder::rename(std::string_view from, std::string_view to) {
    const auto source = path(from);
    const auto target = path(to);
    if (refused()) {
        return false;
    }
    for (std::string_view name : {from, to}) {
        if (auto it = kept_.find(name); it != kept_.end()) {
            kept_.erase(it);
        }
    }
    // rename never follows a link at either end: one in to's place is replaced, not written through.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        return false;
    }
    markUnsynced(".");
    return true;
}

ReadResult DataFolder::readFile(std::string_view name, std::size_t maxBytes) const {
    if (refused()) {
        path(name);
        return {ReadStatus::Missing, {}, "missing"};
    }
    // Non-blocking, so a FIFO or device in the file's place cannot hold the game up.
    FileDescriptor fd(::open(path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        return {ReadStatus::TooLarge, {}, tooLarge};
    }
    ReadResult result{ReadStatus::Ok, {}, {}};
    uint8_t chunk[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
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

std::optional<std::vector<uint8_t>> DataFolder::read(std::string_view name) const {
    ReadResult r = readFile(name, SIZE_MAX);
    if (r.status != ReadStatus::Ok) {
        return std::nullopt;
    }
    return std::move(r.bytes);
}

std::optional<std::string> DataFolder::readText(std::string_view name) const {
    auto bytes = read(name);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

Recovered DataFolder::readRecovering(std::string_view name,
                                     const std::function<bool(std::span<const uint8_t>)>& valid) {
    ReadResult main = readFile(name);
    if (main.status == ReadStatus::Missing) {
        return {};
    }
    if (main.status == ReadStatus::Ok && valid(main.bytes)) {
        keep(name, main.bytes);
        return {Recovered::Source::Main, std::move(main.bytes), false, {}};
    }
    Recovered out;
    out.damaged = true;
    out.reason = main.status == ReadStatus::Ok ? "its contents are not valid" : main.reason;
    // Never lose a file the game could not read: it stays for a person to look at.
    rename(name, damagedName(name));
    ReadResult backup = readFile(backupName(name));
    if (backup.status == ReadStatus::Ok && valid(backup.bytes)) {
        out.source = Recovered::Source::Backup;
        out.bytes = std::move(backup.bytes);
        writeAtomic(name, out.bytes);
    }
    return out;
}

const DataFolder::SavePaths& DataFolder::savePaths(std::string_view name) {
    auto known = savePaths_.find(name);
    if (known != savePaths_.end()) {
        return known->second;
    }
    SavePaths paths{path(name), path(backupName(name)), path(name)};
    paths.temporary += ".tmp";
    return savePaths_.emplace(std::string(name), std::move(paths)).first->second;
}

void DataFolder::markUnsynced(std::string_view name) {
    auto at = std::lower_bound(written_.begin(), written_.end(), name,
                               [](const Written& w, std::string_view n) { return w.name < n; });
    if (at == written_.end() || at->name != name) {
        at = written_.insert(at, {std::string(name), false});
    }
    if (!at->unsynced) {
        at->unsynced = true;
        ++unsyncedCount_;
    }
}

bool DataFolder::replace(std::string_view name, std::span<const uint8_t> bytes, std::string& reason) {
    // The paths are made once per name: a save at every change builds no strings.
    const SavePaths& paths = savePaths(name);
    const auto& target = paths.target;
    const auto& backup = paths.backup;
    const auto& temporary = paths.temporary;
    bool written = writeFresh(temporary, bytes);
    if (!written && errno == ENOENT && remakeIfGone(name)) {
        written = writeFresh(temporary, bytes);
    }
    if (!written) {
        reason = lastError();
        ::unlink(temporary.c_str());
        return false;
    }
    // Only now, with the new file whole, is the previous generation given up: a save that fails
    // never costs the last good copy. The file being replaced becomes it through a hard link, so a
    // kill between the steps never leaves the folder without name.
    struct stat current {};
    if (::lstat(target.c_str(), &current) == 0 && S_ISREG(current.st_mode)) {
        ::unlink(backup.c_str());
        ::link(target.c_str(), backup.c_str());
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        reason = lastError();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool DataFolder::remakeIfGone(std::string_view skip) {
    struct stat info {};
    if (::stat(root_.c_str(), &info) == 0 || errno != ENOENT) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec || !unsafeReason().empty()) {
        return false;
    }
    ++remadeCount_;
    say("the data folder " + root_.string() + " was gone; made it again and saved this launch's files in it");
    markUnsynced(".");
    // Copies: a rewrite updates what is kept.
    auto files = kept_;
    for (const auto& [name, bytes] : files) {
        if (name != skip) {
            writeAtomic(name, bytes);
        }
    }
    return true;
}

void DataFolder::keep(std::string_view name, std::span<const uint8_t> bytes) {
    auto it = kept_.find(name);
    if (it == kept_.end()) {
        it = kept_.emplace(std::string(name), std::vector<uint8_t>{}).first;
    }
    // Same-sized saves reuse the room they had.
    it->second.assign(bytes.begin(), bytes.end());
}

bool DataFolder::writeAtomic(std::string_view name, std::span<const uint8_t> bytes) {
    if (refused()) {
        path(name);
        return false;
    }
    std::string reason;
    if (!replace(name, bytes, reason)) {
        noteFailure(name, bytes, reason);
        return false;
    }
    keep(name, bytes);
    noteSuccess(name);
    return true;
}

bool DataFolder::writeAtomic(std::string_view name, std::string_view text) {
    return writeAtomic(name, asBytes(text));
}

void DataFolder::noteFailure(std::string_view name, std::span<const uint8_t> bytes,
                             const std::string& reason) {
    auto it = failed_.find(name);
    if (it == failed_.end()) {
        say("could not save " + path(name).string() + ": " + reason + "; trying again at the next save");
        it = failed_.emplace(std::string(name), std::vector<uint8_t>{}).first;
    }
    it->second.assign(bytes.begin(), bytes.end());
}

void DataFolder::noteSuccess(std::string_view name) {
    if (auto it = failed_.find(name); it != failed_.end()) {
        failed_.erase(it);
        say("saved " + path(name).string() + " again");
    }
    markUnsynced(name);
}

void DataFolder::say(const std::string& text) const {
    if (log_) {
        log_->notice(text);
    }
}

bool DataFolder::sync() {
    lastSync_ = clock_();
    if (refused()) {
        return true;
    }
    lastRootCheck_ = lastSync_;
    remakeIfGone({});
    // Copies: a retry that succeeds removes itself from the failures.
    auto retries = failed_;
    for (const auto& [name, bytes] : retries) {
        writeAtomic(name, bytes);
    }
    if (unsyncedCount_ == 0) {
        return failed_.empty();
    }
    ++syncCount_;
    for (Written& w : written_) {
        if (w.unsynced && w.name != ".") {
            syncPath(savePaths(w.name).target, 0);
        }
        w.unsynced = false;
    }
    syncPath(root_, O_DIRECTORY);
    unsyncedCount_ = 0;
    return failed_.empty();
}

void DataFolder::tick() {
    if (unsyncedCount_ == 0 && failed_.empty()) {
        // Even an idle game notices within a second that its folder has gone.
        if (!kept_.empty() && !refused() && clock_() - lastRootCheck_ >= kSyncIntervalSeconds) {
            lastRootCheck_ = clock_();
            remakeIfGone({});
        }
        return;
    }
    if (clock_() - lastSync_ >= kSyncIntervalSeconds) {
        sync();
    }
}

} // namespace lf
