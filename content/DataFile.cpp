/*
 * Turns a data file into a JSON object and number arrays into colours, answering bad input with an
 * empty value or the caller's fallback instead of an exception.
 */
#include "content/DataFile.hpp"

#include <fstream>

#include "engine/platform/Log.hpp"

namespace lf {

using nlohmann::json;

json DataFile::read(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file);
    if (!in) {
        log.error("Content file missing: " + file.string());
        return {};
    }
    // The false turns parse exceptions off, so broken syntax arrives as a discarded value; a
    // well-formed file whose top level is an array is refused as well.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        log.error("Content file is not valid JSON: " + file.string());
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
