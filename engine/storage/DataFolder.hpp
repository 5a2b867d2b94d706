#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/CappedFile.hpp"
#include "engine/storage/FolderLock.hpp"
#include "engine/storage/SaveRotation.hpp"

namespace lf {

class Log;

// A file read with its damage handled: which generation the bytes came from and what was done.
struct Recovered {
    enum class Source { Main, Backup, None };
    Source source = Source::None;
    std::vector<uint8_t> bytes;
    bool damaged = false; // the main file was there but could not be used; it was set aside
    std::string reason;
};

// One flat folder of the game's own files (preferences, saves). Every name is checked so that text
// from outside (a save slot name, a file from a mod) can never reach a path outside the folder.
//
// Writes are atomic against a killed process: a reader, or the next run after a kill, sees either the
// old file or the new one, never a mix, and the replaced file stays as "<name>.bak". Nothing is ever
// written through a link someone left in the folder: each write goes to a temporary made afresh. A
// folder that belongs to another user, or that everyone may write to without the sticky bit, is
// refused for the launch: it reads as empty and nothing is written to it. A folder that vanishes
// while the game runs is made again at the next save, with every file written or read this launch.
// Files
// written at every change (the run file) wait for the frame's end and are written once per frame.
// The syncs that also make a write survive a power cut are batched: sync() does them for every file written
// since the last one, and tick() calls it at most once per kSyncIntervalSeconds of wall time. A write that
// fails is said once (log and standard error), kept, and tried again at the next write or sync.
// One writer per name at a time; main thread only.
class DataFolder {
public:
    using WallClock = std::function<double()>; // seconds, only differences matter
    static constexpr double kSyncIntervalSeconds = 1.0;
    // The game's files are a few hundred bytes to a few KB; anything past this is not one of them.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Creates root with its parents; when it cannot, or root is not a folder of this user's alone,
    // the folder is refused (said once). Without a clock the steady clock is used; without a log
    // nothing is said.
    explicit DataFolder(std::filesystem::path root, Log* log = nullptr, WallClock clock = {});
    // Writes what waits for the frame's end.
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Why nothing is read from or written to this folder this launch; empty when it is in use.
    const std::string& refusal() const { return refusal_; }
    bool refused() const { return !refusal_.empty(); }
    // Takes the folder for this game alone until destruction. InUse when another game holds it: the
    // folder is then refused, unsaid (the caller says it). Unavailable (said once) plays on unlocked.
    FolderLock::State lock();
    bool inUseElsewhere() const { return lock_ && lock_->state() == FolderLock::State::InUse; }
    // Times the folder was found gone and made again.
    int remadeCount() const { return remadeCount_; }

    // Throws std::invalid_argument unless name is a plain file name: not empty, not "." or "..",
    // and without '/', '\\', ':' or NUL.
    std::filesystem::path path(std::string_view name) const;
    static bool isSafeName(std::string_view name);
    static std::string backupName(std::string_view name) { return std::string(name) + ".bak"; }
    static std::string damagedName(std::string_view name) { return std::string(name) + ".damaged"; }

    bool exists(std::string_view name) const;
    // False when there was nothing to remove or removing failed.
    bool remove(std::string_view name);
    // Replaces to if it exists.
    bool rename(std::string_view from, std::string_view to);

    // Never blocks (a FIFO in the file's place is not opened for waiting); only regular files up to
    // maxBytes are read.
    ReadResult readFile(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;
    // nullopt when missing, not a regular file or unreadable; no size cap.
    std::optional<std::vector<uint8_t>> read(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;

    // Reads name (up to maxBytes); when it is there but unusable (not a regular file, too large,
    // unreadable, or rejected by valid) it is set aside as "<name>.damaged" (replacing an older one,
    // so that even a folder in its place moves) and "<name>.bak" is tried, which, when good, is
    // written back as name. A missing file is missing: nothing else is tried.
    Recovered readRecovering(std::string_view name,
                             const std::function<bool(std::span<const uint8_t>)>& valid,
                             std::size_t maxBytes = kMaxFileBytes);

    // Writes "<name>.tmp", keeps the current file as "<name>.bak" and renames the new one over name.
    // On false the old file is untouched, the temporary is gone and the bytes wait for a retry.
    bool writeAtomic(std::string_view name, std::span<const uint8_t> bytes);
    bool writeAtomic(std::string_view name, std::string_view text);
    // Holds bytes as name's next contents until the frame ends, when flushPending() (called first by
    // tick() and sync()) writes them with writeAtomic: however often name changes within a frame, it
    // is written once. Until then every read of name sees these bytes; a writeAtomic or remove of
    // name supersedes them.
    void writeAtFrameEnd(std::string_view name, std::span<const uint8_t> bytes);
    // False when a write failed; it then waits for a retry like any failed write.
    bool flushPending();

    // Syncs every file written since the last sync, then the folder, after retrying failed writes.
    // False when a write is still failing.
    bool sync();
    // Call at the end of every frame: writes what waits for it, then syncs when something is waiting
    // and the last sync is kSyncIntervalSeconds old.
    void tick();

    // Every write reached its file and every file was synced.
    bool allSaved() const { return failed_.empty() && unsyncedCount_ == 0 && pendingCount_ == 0; }
    // Nothing is waiting for a retry.
    bool writesOk() const { return failed_.empty(); }
    // Files written to the disk this launch (each atomic replace counts once).
    int64_t writeCount() const { return writeCount_; }
    int syncCount() const { return syncCount_; }

private:
    struct SavePaths {
        SavePaths(std::filesystem::path target, std::filesystem::path backup, std::filesystem::path temporary)
            : target(target), backup(backup), temporary(temporary), rotation(target, backup, temporary) {}
        std::filesystem::path target;
        std::filesystem::path backup;
        std::filesystem::path temporary;
        SaveRotation rotation;
    };

    bool replace(std::string_view name, std::span<const uint8_t> bytes, std::string& reason);
    // One try; false with errno set by the step that failed.
    bool replaceOnce(SavePaths& paths, std::span<const uint8_t> bytes);
    // A name was moved or removed, or the folder made again: no file held open is where it was.
    void forgetOpenFiles();
    // Makes the folder again when it has gone, with the files kept this launch (except skip, being
    // written); false when it is there or cannot be made.
    bool remakeIfGone(std::string_view skip);
    void keep(std::string_view name, std::span<const uint8_t> bytes);
    // Empty when root is a folder only this user may change.
    std::string unsafeReason() const;
    void noteFailure(std::string_view name, std::span<const uint8_t> bytes, const std::string& reason);
    void noteSuccess(std::string_view name);
    void markUnsynced(std::string_view name);
    // Only for names that path() accepts; throws like it otherwise.
    SavePaths& savePaths(std::string_view name);
    void say(const std::string& text) const;

    std::filesystem::path root_;
    Log* log_;
    WallClock clock_;
    double lastSync_;
    // Every name written so far, in name order, with whether it waits for a sync ("." for the
    // folder itself). Kept across syncs so that steady saves allocate nothing.
    struct Written {
        std::string name;
        bool unsynced = false;
    };
    std::vector<Written> written_;
    size_t unsyncedCount_ = 0;
    std::map<std::string, SavePaths, std::less<>> savePaths_;
    std::map<std::string, std::vector<uint8_t>, std::less<>> failed_;
    // What waits for the frame's end; entries stay (with their room) once written.
    struct Pending {
        std::vector<uint8_t> bytes;
        bool waiting = false;
    };
    std::map<std::string, Pending, std::less<>> pending_;
    int pendingCount_ = 0;
    const Pending* waitingFor(std::string_view name) const;
    void cancelPending(std::string_view name);
    // The last bytes of every file written or read whole this launch, to rewrite a vanished folder.
    std::map<std::string, std::vector<uint8_t>, std::less<>> kept_;
    std::string refusal_;
    std::unique_ptr<FolderLock> lock_;
    double lastRootCheck_;
    int remadeCount_ = 0;
    int syncCount_ = 0;
    int64_t writeCount_ = 0;
};

} // namespace lf
