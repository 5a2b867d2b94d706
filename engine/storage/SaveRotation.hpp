#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/storage/FileDescriptor.hpp"

namespace lf {

// Steady saves of one file without making a new file each time. Once two saves have made the
// current file and its previous generation (".bak"), both are held open with a spare made beside
// them at the temporary's name. A save writes the spare through its descriptor, never through a
// name, then exchanges names twice: the spare becomes the file, the file its ".bak" and the old
// ".bak" the next spare. No generation is ever written in place, so a save that fails or is
// killed leaves the file and its ".bak" as they were (or the new file with an older ".bak").
// Making and renaming a fresh file costs the disk's journal an inode each time; this costs two
// renames in place, named from the folder held open rather than walked to from the root.
class SaveRotation {
public:
    SaveRotation(std::filesystem::path target, std::filesystem::path backup, std::filesystem::path temporary);
    // Removes the spare: it belongs to no generation.
    ~SaveRotation();
    SaveRotation(const SaveRotation&) = delete;
    SaveRotation& operator=(const SaveRotation&) = delete;

    // False, with nothing changed that a reader sees, when the rotation cannot serve: it holds no
    // two generations yet, a name changed under it, or the system cannot exchange names. The
    // caller then writes a fresh file and tells adopt().
    bool write(std::span<const uint8_t> bytes);
    // A fresh file, fd, now stands at the target; the file it replaced moved to ".bak". That file is
    // kept as the previous generation when it was this rotation's current one (its identity was
    // read before the move: replacedDevice and replacedInode, or 0 when there was none).
    void adopt(FileDescriptor fd, uint64_t replacedDevice, uint64_t replacedInode);
    // Lets go of every file: something else renamed or removed one of the names.
    void forget();

private:
    struct Held {
        FileDescriptor fd;
        uint64_t device = 0;
        uint64_t inode = 0;
        uint64_t size = 0;
        bool valid() const { return fd.valid(); }
    };

    bool makeSpare();
    bool fill(Held& file, std::span<const uint8_t> bytes);
    // name is one of the three names below, inside the folder held open.
    bool stands(const std::string& name, const Held& file) const;
    bool exchange(const std::string& a, const std::string& b) const;
    static bool identify(Held& file);

    std::filesystem::path folderPath_;
    std::string target_;
    std::string backup_;
    std::string temporary_;
    FileDescriptor folder_;
    Held current_;
    Held previous_;
    Held spare_;
    bool exchangeWorks_ = true;
};

} // namespace lf
