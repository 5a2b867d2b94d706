#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lf {

// One game at a time on a data folder: an advisory lock on a file in it, held from construction
// until destruction. The kernel drops it when the holder dies, so a killed game never leaves the
// folder locked. In the browser, where a page's storage has no locks, it always holds.
class FolderLock {
public:
    enum class State { Held, InUse, Unavailable };
    static constexpr std::string_view kFileName = "lanternfall.lock";

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // For Unavailable: why the lock file could not be used.
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
};

} // namespace lf
