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
#include "engine/storage/FileDescriptor.hpp"

namespace lf {

namespace {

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
// The file stays open for the saves that follow (see SaveRotation); invalid on failure, with errno
// set by the step that failed.
FileDescriptor writeFresh(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    ::unlink(file.c_str());
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.valid() && !writeAll(fd.get(), bytes)) {
        const int error = errno;
        fd.reset();
        errno = error;
    }
    return fd;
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

DataFolder::~DataFolder() {
    flushPending();
    // The spares go while the folder is still this game's.
    savePaths_.clear();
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
    if (waitingFor(name)) {
        return true;
    }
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
    cancelPending(name);
    forgetOpenFiles();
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
    // What waits is part of the file being moved (or replaced).
    flushPending();
    for (std::string_view name : {from, to}) {
        if (auto it = kept_.find(name); it != kept_.end()) {
            kept_.erase(it);
        }
    }
    forgetOpenFiles();
    // rename never follows a link at either end: one in to's place is replaced, not written through.
    if (::rename(source.c_str(), target.c_str()) != 0) {
        return false;
    }
    markUnsynced(".");
    return true;
}

ReadResult DataFolder::readFile(std::string_view name, std::size_t maxBytes) const {
    const auto file = path(name);
    if (refused()) {
        return {ReadStatus::Missing, {}, "missing"};
    }
    if (const Pending* pending = waitingFor(name); pending && pending->bytes.size() <= maxBytes) {
        return {ReadStatus::Ok, pending->bytes, {}};
    }
    return CappedFile::read(file, maxBytes);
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
                                     const std::function<bool(std::span<const uint8_t>)>& valid,
                                     std::size_t maxBytes) {
    ReadResult main = readFile(name, maxBytes);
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
    // Never lose a file the game could not read: it stays for a person to look at. A folder cannot
    // be renamed over an older damaged file, which this one supersedes anyway.
    if (!rename(name, damagedName(name))) {
        ::unlink(path(damagedName(name)).c_str());
        rename(name, damagedName(name));
    }
    ReadResult backup = readFile(backupName(name), maxBytes);
    if (backup.status == ReadStatus::Ok && valid(backup.bytes)) {
        out.source = Recovered::Source::Backup;
        out.bytes = std::move(backup.bytes);
        writeAtomic(name, out.bytes);
    }
    return out;
}

DataFolder::SavePaths& DataFolder::savePaths(std::string_view name) {
    auto known = savePaths_.find(name);
    if (known != savePaths_.end()) {
        return known->second;
    }
    auto temporary = path(name);
    temporary += ".tmp";
    return savePaths_.try_emplace(std::string(name), path(name), path(backupName(name)), temporary)
        .first->second;
}

void DataFolder::forgetOpenFiles() {
    for (auto& [name, paths] : savePaths_) {
        paths.rotation.forget();
    }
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
    SavePaths& paths = savePaths(name);
    // A folder that vanished before or during the write is made again and the write done once more.
    bool replaced = replaceOnce(paths, bytes);
    if (!replaced && errno == ENOENT && remakeIfGone(name)) {
        replaced = replaceOnce(paths, bytes);
    }
    if (!replaced) {
        reason = lastError();
        ::unlink(paths.temporary.c_str());
    }
    return replaced;
}

bool DataFolder::replaceOnce(SavePaths& paths, std::span<const uint8_t> bytes) {
    if (paths.rotation.write(bytes)) {
        return true;
    }
    FileDescriptor fresh = writeFresh(paths.temporary, bytes);
    if (!fresh.valid()) {
        return false;
    }
    // Only now, with the new file whole, is the previous generation given up: a save that fails
    // never costs the last good copy. The file being replaced becomes it through a hard link, so a
    // kill between the steps never leaves the folder without its file.
    struct stat current {};
    uint64_t replacedDevice = 0;
    uint64_t replacedInode = 0;
    if (::lstat(paths.target.c_str(), &current) == 0 && S_ISREG(current.st_mode)) {
        replacedDevice = static_cast<uint64_t>(current.st_dev);
        replacedInode = static_cast<uint64_t>(current.st_ino);
        ::unlink(paths.backup.c_str());
        ::link(paths.target.c_str(), paths.backup.c_str());
    }
    if (::rename(paths.temporary.c_str(), paths.target.c_str()) != 0) {
        return false;
    }
    paths.rotation.adopt(std::move(fresh), replacedDevice, replacedInode);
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
    forgetOpenFiles();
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
    cancelPending(name);
    std::string reason;
    if (!replace(name, bytes, reason)) {
        noteFailure(name, bytes, reason);
        return false;
    }
    ++writeCount_;
    keep(name, bytes);
    noteSuccess(name);
    return true;
}

void DataFolder::writeAtFrameEnd(std::string_view name, std::span<const uint8_t> bytes) {
    if (refused()) {
        path(name);
        return;
    }
    auto it = pending_.find(name);
    if (it == pending_.end()) {
        path(name);
        it = pending_.emplace(std::string(name), Pending{}).first;
    }
    // Same-sized records reuse the room they had.
    it->second.bytes.assign(bytes.begin(), bytes.end());
    if (!it->second.waiting) {
        it->second.waiting = true;
        ++pendingCount_;
    }
}

bool DataFolder::flushPending() {
    // Called every frame: most frames change nothing.
    if (pendingCount_ == 0) {
        return true;
    }
    bool ok = true;
    for (auto& [name, pending] : pending_) {
        if (pending.waiting) {
            // writeAtomic ends the wait before it writes, so the bytes stay put meanwhile.
            ok = writeAtomic(name, pending.bytes) && ok;
        }
    }
    return ok;
}

const DataFolder::Pending* DataFolder::waitingFor(std::string_view name) const {
    if (pendingCount_ == 0) {
        return nullptr;
    }
    auto it = pending_.find(name);
    return it != pending_.end() && it->second.waiting ? &it->second : nullptr;
}

void DataFolder::cancelPending(std::string_view name) {
    if (pendingCount_ == 0) {
        return;
    }
    if (auto it = pending_.find(name); it != pending_.end() && it->second.waiting) {
        it->second.waiting = false;
        --pendingCount_;
    }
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
    flushPending();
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
    flushPending();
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
