#include "engine/storage/DataFile.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/platform/Log.hpp"
#include "engine/storage/CappedFile.hpp"

namespace lf {

using nlohmann::json;

namespace {

// What a well-formed document holds instead of an object, as a designer would say it.
std::string kindOf(const json& j) {
    switch (j.type()) {
    case json::value_t::array:
        return "a JSON array";
    case json::value_t::string:
        return "a JSON text";
    case json::value_t::boolean:
        return "a JSON true or false";
    case json::value_t::null:
        return "a JSON null";
    default:
        return "a JSON number";
    }
}

// The place of a parse error: the line and column of the character the parser stopped at (one past
// the last line's end when the text ran out).
DataFileError syntaxError(std::string_view text, const std::filesystem::path& file,
                          const json::parse_error& e) {
    size_t at = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::string_view before = text.substr(0, at);
    size_t lastBreak = before.rfind('\n');
    size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
    int line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    int column = 1 + static_cast<int>(at - lineStart);
    // The library's text reads "[json.exception...] parse error at line 1, column 5: syntax error ...".
    std::string what = e.what();
    size_t reason = what.find("syntax error");
    what = reason == std::string::npos ? "not valid JSON" : "not valid JSON: " + what.substr(reason);
    return {file, line, column, what};
}

} // namespace

std::string DataFileError::text() const {
    std::string where = file.string();
    if (line > 0) {
        where += ":" + std::to_string(line) + ":" + std::to_string(column);
    }
    return where + ": " + what;
}

json DataFile::read(const std::filesystem::path& file, Log& log) {
    auto loaded = load(file);
    if (auto* error = std::get_if<DataFileError>(&loaded)) {
        log.error(error->text() + "; using the built-in values");
        return {};
    }
    return std::get<json>(std::move(loaded));
}

std::variant<json, DataFileError> DataFile::load(const std::filesystem::path& file) {
    // Read once, without blocking: a FIFO or a file swapped after a check cannot hold the game up.
    ReadResult read = CappedFile::read(file, kMaxBytes);
    if (read.status != ReadStatus::Ok) {
        return DataFileError{file, 0, 0,
                             read.status == ReadStatus::Unreadable ? "could not be read" : read.reason};
    }
    return parse(std::string(read.bytes.begin(), read.bytes.end()), file);
}

std::variant<json, DataFileError> DataFile::parse(std::string_view text, const std::filesystem::path& file) {
    // Readers copy and walk the values recursively, so nesting is bounded while parsing.
    bool tooDeep = false;
    json j;
    try {
        j = json::parse(
            text,
            [&tooDeep](int depth, json::parse_event_t, json&) {
                tooDeep = tooDeep || depth >= kMaxDepth;
                return !tooDeep;
            },
            true);
    } catch (const json::parse_error& e) {
        return syntaxError(text, file, e);
    }
    if (tooDeep) {
        return DataFileError{file, 0, 0, "nests deeper than " + std::to_string(kMaxDepth) + " levels"};
    }
    if (!j.is_object()) {
        return DataFileError{file, 0, 0, "holds " + kindOf(j) + " where an object belongs"};
    }
    return j;
}

Color DataFile::color(const json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        return fallback;
    }
    float a = j.size() > 3 && j[3].is_number() ? j[3].get<float>() : 1.0f;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), a};
}

} // namespace lf
