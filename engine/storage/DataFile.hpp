#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Math.hpp"

namespace lf {

class Log;

// Why a designers' file could not be read, and where: the file, the line and column of a syntax
// error (both from 1; 0 when the whole file is the problem) and what is wrong.
struct DataFileError {
    std::filesystem::path file;
    int line = 0;
    int column = 0;
    std::string what;

    // "path:line:column: what", or "path: what" without a place.
    std::string text() const;
};

// Reading a designers' JSON file (stage tuning, price lists, kit configuration). Only a regular
// file of bounded size and nesting is parsed; anything else is one error line, its place and
// problem followed by "; using the built-in values", and the file then reads as null, so the caller
// falls back to those. The values inside are read with DataEntry.
class DataFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;
    static constexpr int kMaxDepth = 24; // objects and lists inside one another, the top one included

    // The file's object, or why it cannot be had; says nothing.
    static std::variant<nlohmann::json, DataFileError> load(const std::filesystem::path& file);
    // The object in `text`, or the error with its line and column in `file`.
    static std::variant<nlohmann::json, DataFileError> parse(std::string_view text,
                                                             const std::filesystem::path& file);
    // load, saying what went wrong in one line; null then.
    static nlohmann::json read(const std::filesystem::path& file, Log& log);
    // [r, g, b] or [r, g, b, a]; anything else gives the fallback.
    static Color color(const nlohmann::json& j, Color fallback);
};

} // namespace lf
