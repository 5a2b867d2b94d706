/*
 * Reads typed values out of one JSON object, replacing what is missing or of the wrong kind with a
 * fallback and logging the problem. The typed readers look a key up with find, check the kind, and
 * pass numbers through numberAt, which brings them into range. Nested entries point into the same
 * document and carry a longer path, so a message from deep in the file still names its place.
 * Nothing is copied from the document until a value is read.
 */
#include "engine/storage/DataEntry.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/platform/Log.hpp"

namespace lf {

using nlohmann::json;

namespace {

const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}

// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 shows as 0.5, where
// std::to_string would give 0.500000, and a float 0.1 widened to double still shows as 0.1.
std::string shown(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <class T> std::string shownList(const std::vector<T>& list) {
    std::string text = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        text += (i ? ", " : "") + shown(static_cast<double>(list[i]));
    }
    return text + "]";
}

std::string shownList(const std::vector<std::string>& list) {
    return json(list).dump();
}

} // namespace

// Invalid UTF-8 is replaced, since the default handler would throw while an error is being
// reported. Texts of up to 40 bytes stay whole; from 41 on, the first 37 and three dots make 40
// again.
std::string DataEntry::excerpt(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

DataEntry::DataEntry(const json& document, std::string file, Log& log)
    : DataEntry(document.is_object() ? document : emptyObject(), std::move(file), "", log) {}

DataEntry::DataEntry(const json& object, std::string file, std::string where, Log& log)
    : object_(&object), file_(std::move(file)), where_(std::move(where)), log_(&log) {}

bool DataEntry::has(const char* key) const {
    return object_->contains(key);
}

// Null means the key is absent. A key holding a JSON null is found, so the typed readers report it
// as the wrong kind instead of quietly using the fallback.
const json* DataEntry::find(const char* key) const {
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

std::string DataEntry::path(const std::string& key) const {
    return where_.empty() ? key : where_ + "." + key;
}

void DataEntry::report(const std::string& problem) const {
    log_->error(file_ + ": " + (where_.empty() ? "" : where_ + ": ") + problem);
}

// Gives nothing only for a value that is not a number, and leaves reporting that to the caller; a
// changed value is reported here. Needs min <= max, as std::clamp does. With whole set and a range
// of 0 to 10, 2.7 becomes 2 and 12.5 becomes 10, each with a report, while 3.0 passes silently as
// 3.
std::optional<double> DataEntry::numberAt(const json& value, const std::string& name, double min, double max,
                                          bool whole) const {
    if (!value.is_number()) {
        return std::nullopt;
    }
    double v = value.get<double>();
    double used = std::clamp(whole ? std::trunc(v) : v, min, max);
    if (used != v) {
        report(name + " " + excerpt(value) + " is outside " + shown(min) + " to " + shown(max) +
               (whole ? " or not whole" : "") + "; using " + shown(used));
    }
    return used;
}

// The fallback is returned as given, without being held to min and max.
float DataEntry::number(const char* key, float fallback, float min, float max) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (auto v = numberAt(*value, key, min, max, false)) {
        return static_cast<float>(*v);
    }
    report(std::string(key) + " " + excerpt(*value) + " is not a number; using " + shown(fallback));
    return fallback;
}

int32_t DataEntry::integer(const char* key, int32_t fallback, int32_t min, int32_t max) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    // The clamp happens in double, which holds every int32_t exactly, so even 1e12 is down to max
    // before the cast and cannot overflow it.
    if (auto v = numberAt(*value, key, min, max, true)) {
        return static_cast<int32_t>(*v);
    }
    report(std::string(key) + " " + excerpt(*value) + " is not a number; using " + shown(fallback));
    return fallback;
}

bool DataEntry::flag(const char* key, bool fallback) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    report(std::string(key) + " " + excerpt(*value) + " is not true or false; using " +
           (fallback ? "true" : "false"));
    return fallback;
}

std::string DataEntry::text(const char* key, const std::string& fallback, size_t maxLength) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    if (!value->is_string()) {
        report(std::string(key) + " " + excerpt(*value) + " is not a text; using \"" + fallback + "\"");
        return fallback;
    }
    std::string text = value->get<std::string>();
    // An overlong text keeps its beginning rather than giving way to the fallback; the limit
    // counts bytes.
    if (text.size() > maxLength) {
        text.resize(maxLength);
        report(std::string(key) + " is longer than " + std::to_string(maxLength) + " characters; using \"" +
               text + "\"");
    }
    return text;
}

Color DataEntry::color(const char* key, Color fallback) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    // Every element is checked to be a number first, because the loop below dereferences
    // numberAt's result without testing it.
    bool shaped = value->is_array() && (value->size() == 3 || value->size() == 4) &&
                  std::all_of(value->begin(), value->end(), [](const json& c) { return c.is_number(); });
    if (!shaped) {
        report(std::string(key) + " " + excerpt(*value) + " is not [r, g, b] or [r, g, b, a]; using " +
               shownList(std::vector<float>{fallback.r, fallback.g, fallback.b, fallback.a}));
        return fallback;
    }
    // Alpha stays 1 when only three numbers are given: [2, 0.5, 0] reads as 1, 0.5, 0, 1, with one
    // report for element 0.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value->size(); ++i) {
        c[i] = static_cast<float>(
            *numberAt((*value)[i], std::string(key) + "[" + std::to_string(i) + "]", 0, 1, false));
    }
    return {c[0], c[1], c[2], c[3]};
}

// The fallback here is only text for the message; on an empty result the caller supplies the real
// one. An empty array is a valid list and comes back empty, not as the fallback.
std::optional<std::vector<double>> DataEntry::numberList(const char* key, double min, double max,
                                                         size_t maxCount, bool whole,
                                                         const std::string& fallback) const {
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    // Looks at the whole array, so a non-number beyond maxCount also rejects the list.
    bool shaped = value->is_array() &&
                  std::all_of(value->begin(), value->end(), [](const json& c) { return c.is_number(); });
    if (!shaped) {
        report(std::string(key) + " " + excerpt(*value) + " is not a list of numbers; using " + fallback);
        return std::nullopt;
    }
    std::vector<double> list;
    for (size_t i = 0; i < value->size() && i < maxCount; ++i) {
        list.push_back(
            *numberAt((*value)[i], std::string(key) + "[" + std::to_string(i) + "]", min, max, whole));
    }
    if (value->size() > maxCount) {
        report(std::string(key) + " has more than " + std::to_string(maxCount) +
               " entries; using the first " + std::to_string(maxCount));
    }
    return list;
}

std::vector<float> DataEntry::numbers(const char* key, const std::vector<float>& fallback, float min,
                                      float max, size_t maxCount) const {
    auto list = numberList(key, min, max, maxCount, false, shownList(fallback));
    return list ? std::vector<float>(list->begin(), list->end()) : fallback;
}

std::vector<int32_t> DataEntry::integers(const char* key, const std::vector<int32_t>& fallback, int32_t min,
                                         int32_t max, size_t maxCount) const {
    auto list = numberList(key, min, max, maxCount, true, shownList(fallback));
    if (!list) {
        return fallback;
    }
    std::vector<int32_t> whole;
    for (double v : *list) {
        // numberAt has already truncated and clamped each element, so the cast loses nothing.
        whole.push_back(static_cast<int32_t>(v));
    }
    return whole;
}

// All or nothing, unlike the number lists: one entry of the wrong kind or too long, or one entry
// too many, gives the whole fallback.
std::vector<std::string> DataEntry::texts(const char* key, const std::vector<std::string>& fallback,
                                          size_t maxLength, size_t maxCount) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    bool shaped = value->is_array() && value->size() <= maxCount &&
                  std::all_of(value->begin(), value->end(), [&](const json& c) {
                      // The kind is tested first, as get would throw on anything but a string.
                      return c.is_string() && c.get<std::string>().size() <= maxLength;
                  });
    if (!shaped) {
        report(std::string(key) + " " + excerpt(*value) + " is not a list of at most " +
               std::to_string(maxCount) + " texts of at most " + std::to_string(maxLength) +
               " characters; using " + shownList(fallback));
        return fallback;
    }
    return value->get<std::vector<std::string>>();
}

std::optional<DataEntry> DataEntry::object(const char* key) const {
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        report(std::string(key) + " " + excerpt(*value) + " is not an object; using the built-in values");
        return std::nullopt;
    }
    // The child points into the same document, so it is bound by the same lifetime as this entry.
    return DataEntry(*value, file_, path(key), *log_);
}

// A missing key and a value that is not a list both give no entries; only the second is reported.
std::vector<DataEntry> DataEntry::objects(const char* key, size_t maxCount) const {
    std::vector<DataEntry> entries;
    const json* value = find(key);
    if (!value) {
        return entries;
    }
    if (!value->is_array()) {
        report(std::string(key) + " " + excerpt(*value) + " is not a list; using the built-in values");
        return entries;
    }
    for (size_t i = 0; i < value->size() && i < maxCount; ++i) {
        std::string at = path(key) + "[" + std::to_string(i) + "]";
        const json& element = (*value)[i];
        if (element.is_object()) {
            entries.push_back(DataEntry(element, file_, at, *log_));
            continue;
        }
        // The placeholder keeps later entries at their own index. Reporting through it puts the
        // element's path in the message, such as "stages[1]: 5 is not an object".
        entries.push_back(DataEntry(emptyObject(), file_, at, *log_));
        entries.back().report(excerpt(element) + " is not an object; using the built-in values");
    }
    if (value->size() > maxCount) {
        report(std::string(key) + " has more than " + std::to_string(maxCount) +
               " entries; using the first " + std::to_string(maxCount));
    }
    return entries;
}

} // namespace lf
