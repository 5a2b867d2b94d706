#include "engine/storage/DataFile.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/platform/Log.hpp"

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

} // namespace

json DataFile::read(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        log.error("Content file missing: " + file.string());
        return {};
    }
    // A directory, a FIFO or a device would abort or block the reader.
    if (!std::filesystem::is_regular_file(status)) {
        log.error("Content file is not a regular file: " + file.string());
        return {};
    }
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        log.error("Content file is larger than " + std::to_string(kMaxBytes) + " bytes: " + file.string());
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        log.error("Content file could not be read: " + file.string());
        return {};
    }
    // Readers copy and walk the values recursively, so nesting is bounded while parsing.
    bool tooDeep = false;
    json j = json::parse(
        text,
        [&tooDeep](int depth, json::parse_event_t, json&) {
            tooDeep = tooDeep || depth >= kMaxDepth;
            return !tooDeep;
        },
        false);
    if (tooDeep) {
        log.error("Content file nests deeper than " + std::to_string(kMaxDepth) +
                  " levels: " + file.string());
        return {};
    }
    if (j.is_discarded()) {
        log.error("Content file is not valid JSON: " + file.string());
        return {};
    }
    if (!j.is_object()) {
        log.error("Content file holds " + kindOf(j) + " where an object belongs: " + file.string());
        return {};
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
