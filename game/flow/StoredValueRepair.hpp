#pragma once

#include <cstdint>
#include <string_view>

namespace lf {

class Log;

// Values read back from the player's files that the game itself can never produce (a negative
// count, a level beyond its track, a stage below 1) are damage of that one value: they are brought
// back into range and said once on the standard error, and the rest of the file is kept.
class StoredValueRepair {
public:
    // Returns value clamped to lo..hi; when it had to move, says which value of which file.
    static int32_t clamp(Log& log, std::string_view file, std::string_view name, int32_t value, int32_t lo,
                         int32_t hi);
};

} // namespace lf
