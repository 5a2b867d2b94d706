#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

// One flat folder of the game's own files (preferences, saves). Every name is checked so that text
// from outside (a save slot name, a file from a mod) can never reach a path outside the folder.
// Writes are atomic: a reader, or the next run after a crash, sees either the old file or the new
// one, never a mix. One writer per name at a time.
class DataFolder {
public:
    // Creates root with its parents; throws std::filesystem::filesystem_error when it cannot.
    explicit DataFolder(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    // Throws std::invalid_argument unless name is a plain file name: not empty, not "." or "..",
    // and without '/', '\\', ':' or NUL.
    std::filesystem::path path(std::string_view name) const;
    static bool isSafeName(std::string_view name);

    bool exists(std::string_view name) const;
    // False when there was nothing to remove or removing failed.
    bool remove(std::string_view name);
    // Replaces to if it exists.
    bool rename(std::string_view from, std::string_view to);

    // nullopt when missing, not a regular file or unreadable.
    std::optional<std::vector<uint8_t>> read(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;

    // Writes "<name>.tmp", syncs it, renames it over name and syncs the folder. On false the old
    // file is untouched and the temporary is gone.
    bool writeAtomic(std::string_view name, std::span<const uint8_t> bytes);
    bool writeAtomic(std::string_view name, std::string_view text);

private:
    std::filesystem::path root_;
};

} // namespace lf
