#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lf {

// What reading one file found.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::vector<uint8_t> bytes; // only for Ok
    std::string reason;         // why the file could not be used, for messages
};

// The one way the game reads a file it did not just write (its saves, the designers' data files, the
// language tables): never blocking (a FIFO in the file's place is not waited on) and only regular
// files up to maxBytes, so no file can stall the game or fill its memory.
class CappedFile {
public:
    static ReadResult read(const std::filesystem::path& file, std::size_t maxBytes);
};

} // namespace lf
