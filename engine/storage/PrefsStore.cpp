#include "engine/storage/PrefsStore.hpp"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"

namespace lf {

namespace {

using Json = nlohmann::json;

static_assert(PrefsStore::kMaxFileBytes == DataFolder::kMaxFileBytes, "the store writes what it reads");

constexpr const char* kInts = "ints";
constexpr const char* kFloats = "floats";
constexpr const char* kStrings = "strings";

std::optional<int32_t> asInt32(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        return u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                   ? std::optional(static_cast<int32_t>(u))
                   : std::nullopt;
    }
    if (!v.is_number_integer()) {
        return std::nullopt;
    }
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(i);
}

std::optional<float> asFloat(const Json& v) {
    if (!v.is_number()) {
        return std::nullopt;
    }
    const auto f = static_cast<float>(v.get<double>());
    return std::isfinite(f) ? std::optional(f) : std::nullopt;
}

// Anything else is not a file this store wrote, so it is treated as damaged rather than guessed at.
bool hasKnownSectionsOnly(const Json& root) {
    if (!root.is_object()) {
        return false;
    }
    for (const auto& item : root.items()) {
        if (item.key() != kInts && item.key() != kFloats && item.key() != kStrings) {
            return false;
        }
    }
    return true;
}

// Reads one typed section into out; false when the section or one of its values has the wrong shape.
template <typename Convert>
bool readSection(const Json& root, const char* section, Convert convert, PrefsStore::Values& out) {
    const auto it = root.find(section);
    if (it == root.end()) {
        return true;
    }
    if (!it->is_object()) {
        return false;
    }
    for (const auto& [key, value] : it->items()) {
        auto converted = convert(value);
        if (!converted || !out.emplace(key, std::move(*converted)).second) {
            return false;
        }
    }
    return true;
}

// At most what dump() writes for text, quotes included: an escaped quote or backslash takes two
// bytes, a control character six, and each byte of invalid UTF-8 may become a three-byte U+FFFD.
std::size_t quotedBound(std::string_view text) {
    std::size_t n = 2;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        n += u == '"' || u == '\\' ? 2 : u < 0x20 ? 6 : u >= 0x80 ? 3 : 1;
    }
    return n;
}

// Indentation, ": ", a comma and a newline around each value.
constexpr std::size_t kEntryFrame = 8;
// The braces and the three section names.
constexpr std::size_t kFileFrame = 64;

std::size_t entryBound(std::string_view key, const PrefsStore::Value& value) {
    const std::size_t shown = std::visit(
        [](const auto& v) -> std::size_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return quotedBound(v);
            } else {
                return 32; // an int or a float as dump() writes it
            }
        },
        value);
    return quotedBound(key) + shown + kEntryFrame;
}

std::string excerpt(std::string_view text) {
    return text.size() > 40 ? std::string(text.substr(0, 37)) + "..." : std::string(text);
}

} // namespace

bool PrefsStore::parse(std::string_view text, Values& out) {
    out.clear();
    const Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    const auto toString = [](const Json& v) {
        return v.is_string() ? std::optional(v.get<std::string>()) : std::nullopt;
    };
    const bool valid = hasKnownSectionsOnly(root) && readSection(root, kInts, asInt32, out) &&
                       readSection(root, kFloats, asFloat, out) && readSection(root, kStrings, toString, out);
    if (!valid) {
        out.clear();
    }
    return valid;
}

void PrefsStore::load() {
    values_.clear();
    measure();
    dirty_ = false;
    dirtySinceSeconds_.reset();
    damagedAtLoad_ = false;
    Values parsed;
    const auto recovered = folder_.readRecovering(kFileName, [&](std::span<const uint8_t> bytes) {
        return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), parsed);
    });
    if (!recovered.damaged) {
        values_ = std::move(parsed);
        measure();
        return;
    }
    damagedAtLoad_ = true;
    const std::string what = "Preference store file " + folder_.path(kFileName).string() + " is damaged (" +
                             recovered.reason + "); kept as prefs.json.damaged and ";
    if (recovered.source == Recovered::Source::Backup) {
        values_ = std::move(parsed);
        measure();
        log_.notice(what + "restored the previous save from prefs.json.bak");
        return;
    }
    log_.notice(what + "starting empty");
}

int32_t PrefsStore::getInt(std::string_view key, int32_t def) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return value ? *value : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string PrefsStore::getString(std::string_view key, const std::string& def) const {
    const auto it = values_.find(key);
    const auto* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

void PrefsStore::setFloat(std::string_view key, float value) {
    // JSON has no NaN or infinity; storing one would damage the file.
    if (!std::isfinite(value)) {
        log_.error("Preference '" + std::string(key) + "' not set: value is not a finite number");
        return;
    }
    set(key, value);
}

void PrefsStore::measure() {
    boundBytes_ = kFileFrame;
    for (const auto& [key, value] : values_) {
        boundBytes_ += entryBound(key, value);
    }
}

void PrefsStore::set(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        return;
    }
    const std::size_t was = it == values_.end() ? 0 : entryBound(key, it->second);
    const std::size_t bound = boundBytes_ - was + entryBound(key, value);
    // A file past the reader's cap would read back as damaged at the next launch and lose it all.
    if (bound > kMaxFileBytes) {
        log_.notice("Preference '" + excerpt(key) + "' not set: it would make " + std::string(kFileName) +
                    " larger than the " + std::to_string(kMaxFileBytes) + " bytes the game reads back");
        return;
    }
    boundBytes_ = bound;
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    markDirty();
}

void PrefsStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    boundBytes_ -= entryBound(key, it->second);
    values_.erase(it);
    markDirty();
}

void PrefsStore::deleteAll() {
    if (values_.empty()) {
        return;
    }
    values_.clear();
    measure();
    markDirty();
}

void PrefsStore::markDirty() {
    dirty_ = true;
}

bool PrefsStore::flush() {
    if (!dirty_) {
        return true;
    }
    Json root = {{kInts, Json::object()}, {kFloats, Json::object()}, {kStrings, Json::object()}};
    for (const auto& entry : values_) {
        // A named entry, not a structured binding: older compilers cannot capture bindings.
        const std::string& key = entry.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                const char* section = std::is_same_v<T, int32_t> ? kInts
                                      : std::is_same_v<T, float> ? kFloats
                                                                 : kStrings;
                root[section][key] = v;
            },
            entry.second);
    }
    // Invalid UTF-8 in a string is replaced rather than allowed to throw and lose every other value.
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    dirtySinceSeconds_.reset();
    if (!folder_.writeAtomic(kFileName, std::string_view(text))) {
        // The folder says so once on the standard error; the log notes every try.
        log_.error("Preference store could not be written; changes kept in memory");
        return false;
    }
    dirty_ = false;
    ++writeCount_;
    return true;
}

void PrefsStore::tick(double unscaledNowSeconds) {
    if (!dirty_) {
        return;
    }
    if (!dirtySinceSeconds_) {
        dirtySinceSeconds_ = unscaledNowSeconds;
        return;
    }
    if (unscaledNowSeconds - *dirtySinceSeconds_ >= kAutoFlushSeconds) {
        flush();
    }
}

} // namespace lf
