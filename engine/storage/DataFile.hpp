#pragma once

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace lf {

class Log;

// Reading a designers' JSON file (stage tuning, price lists, kit configuration, text tables). Only
// a regular file of bounded size and nesting is parsed; any problem is one error line naming the
// file, and the file then reads as null, so the caller falls back to its built-in values. The
// values inside are read with DataEntry.
class DataFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;
    static constexpr int kMaxDepth = 24; // objects and lists inside one another, the top one included

    static nlohmann::json read(const std::filesystem::path& file, Log& log);
    // [r, g, b] or [r, g, b, a]; anything else gives the fallback.
    static Color color(const nlohmann::json& j, Color fallback);
};

} // namespace lf
