#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace lf {

class Log;

// Reading the designers' JSON files: a missing or broken file is reported and reads as empty, so
// the caller falls back to its built-in values.
class DataFile {
public:
    static nlohmann::json read(const std::filesystem::path& file, Log& log);
    // [r, g, b] or [r, g, b, a]; anything else gives the fallback.
    static Color color(const nlohmann::json& j, Color fallback);
};

} // namespace lf
