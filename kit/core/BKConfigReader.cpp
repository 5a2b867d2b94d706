/*
 * Reads typed members out of one JSON object, checking kind, length and range, and logs each
 * refusal with the file, the member and what is used instead. The readers look a member up with
 * find(), take a missing one silently as the fallback or as nothing, and refuse a wrong one
 * through report(). object() gives a second reader for a nested object, which puts the outer name
 * before its own in messages. A reader points into the caller's document, which must outlive it.
 */
#include "kit/core/BKConfigReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataEntry.hpp"

namespace lf {

using nlohmann::json;

namespace {

// A static object, because the reader keeps a pointer to it; a temporary would be gone once the
// constructor returns.
const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}

// A long value is cut, so that one refusal stays one short line.
std::string excerpt(const json& value) {
    return DataEntry::excerpt(value);
}

// A member's name as written, escaped and cut like a value but without its quotes.
std::string memberName(const std::string& key) {
    std::string text = excerpt(json(key)).substr(1);
    // The closing quote is taken off only if it is there, since a long name may have been cut
    // before it.
    return text.ends_with('"') ? text.substr(0, text.size() - 1) : text;
}

// The shortest text that reads back as the same number ("0.05", not "0.050000000000000003").
std::string shown(double value) {
    char text[32];
    // Whole numbers are written out in full: by the loop below, 86400 would stop at three digits
    // as "8.64e+04".
    if (std::trunc(value) == value && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    // Tries one more digit until the text reads back as the same number: 0.25 gives "0.2", which
    // differs, then "0.25". Seventeen digits are enough for any finite double, so the loop needs
    // no further case.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

std::string shownNames(const std::vector<std::string>& names) {
    // Invalid UTF-8 is replaced in the text; with the default handler dump() would throw on it,
    // and a refusal would become an exception.
    return json(names).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Takes letters, digits, dots and hyphens only, so user names ("user@host"), bracketed IPv6
// addresses and non-ASCII names are refused. 253 is the longest a DNS name can be.
bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.' ||
        host.front() == '-' || host.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-';
    });
}

bool isPort(std::string_view port) {
    // The order matters: std::stoi throws on text without digits and on numbers too large for int,
    // and the tests before it leave one to five digits, 99999 at most.
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::stoi(std::string(port)) <= 65535;
}

bool isPathCharacter(char c) {
    // Compared as unsigned, so that bytes from 0x80 up are refused whether or not char is signed
    // on the platform. Spaces, control characters and non-ASCII letters have to come
    // percent-encoded.
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '\\' && c != '<' && c != '>' && c != '`';
}

} // namespace

// Both sides of the choice are references to existing objects, so nothing is copied and the
// pointer kept is to the caller's own document. A document that is not an object reads as one with
// no members, without a line here.
BKConfigReader::BKConfigReader(const json& document, std::string file, Log& log)
    : BKConfigReader(document.is_object() ? document : emptyObject(), std::move(file), "", log) {}

BKConfigReader::BKConfigReader(const json& object, std::string file, std::string where, Log& log)
    : object_(&object), file_(std::move(file)), where_(std::move(where)), log_(&log) {}

void BKConfigReader::report(const std::string& problem) const {
    log_->error(file_ + ": " + problem);
}

bool BKConfigReader::has(const char* key) const {
    return object_->contains(key);
}

// A member written as null is found, not missing: the readers then refuse it as the wrong kind,
// with a line, where an absent member is passed over silently.
const json* BKConfigReader::find(const char* key) const {
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

// Inside the object "houseAds" a member "x" is called "houseAds.x"; at the top level where_ is
// empty and the key stands alone.
std::string BKConfigReader::name(const char* key) const {
    return where_.empty() ? key : where_ + "." + key;
}

bool BKConfigReader::flag(const char* key, bool fallback) const {
    const json* value = find(key);
    // Only JSON's own true and false are taken; 1 or "true" is refused with a line.
    if (!value || value->is_boolean()) {
        return value ? value->get<bool>() : fallback;
    }
    report(name(key) + " " + excerpt(*value) + " is not true or false; using " +
           (fallback ? "true" : "false"));
    return fallback;
}

std::string BKConfigReader::text(const char* key, const std::string& fallback, size_t maxLength) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    std::string used = "; using \"" + fallback + "\"";
    if (!value->is_string()) {
        report(name(key) + " " + excerpt(*value) + " is not a text" + used);
        return fallback;
    }
    // The length is counted in bytes of UTF-8: with a limit of 64, a text of 33 two-byte letters
    // is refused.
    if (value->get_ref<const std::string&>().size() > maxLength) {
        report(name(key) + " " + excerpt(*value) + " is longer than " + std::to_string(maxLength) +
               " characters" + used);
        return fallback;
    }
    return value->get<std::string>();
}

// Checks like text(), but its lines carry neither the value nor the fallback. The caller's words
// say what the fallback means.
std::string BKConfigReader::secret(const char* key, const std::string& fallback, size_t maxLength,
                                   std::string_view whatFallbackMeans) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    std::string used = "; using " + std::string(whatFallbackMeans);
    if (!value->is_string()) {
        report(name(key) + " is not a text" + used);
        return fallback;
    }
    if (value->get_ref<const std::string&>().size() > maxLength) {
        report(name(key) + " is longer than " + std::to_string(maxLength) + " characters" + used);
        return fallback;
    }
    return value->get<std::string>();
}

double BKConfigReader::number(const char* key, double fallback, double min, double max) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    std::string used = "; using " + shown(fallback);
    if (!value->is_number()) {
        report(name(key) + " " + excerpt(*value) + " is not a number" + used);
        return fallback;
    }
    double v = value->get<double>();
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    if (!(v >= min && v <= max)) {
        report(name(key) + " " + excerpt(*value) + " is outside " + shown(min) + " to " + shown(max) + used);
        return fallback;
    }
    return v;
}

int64_t BKConfigReader::whole(const char* key, int64_t fallback, int64_t min, int64_t max) const {
    const json* value = find(key);
    if (!value) {
        return fallback;
    }
    std::string used = "; using " + std::to_string(fallback);
    if (!value->is_number()) {
        report(name(key) + " " + excerpt(*value) + " is not a number" + used);
        return fallback;
    }
    std::string range = " is not a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // Read in the value's own kind: a double would round 2^63 and beyond into range.
    std::optional<int64_t> v;
    // Must come before the integer case, because is_number_integer() is true for unsigned values
    // as well. 9223372036854775808 is one past INT64_MAX and stays empty here; read as int64_t it
    // would turn negative and could pass for a number in range.
    if (value->is_number_unsigned()) {
        auto u = value->get<uint64_t>();
        v = u <= static_cast<uint64_t>(INT64_MAX) ? std::optional<int64_t>(static_cast<int64_t>(u))
                                                  : std::nullopt;
    } else if (value->is_number_integer()) {
        v = value->get<int64_t>();
    } else if (double d = value->get<double>(); std::trunc(d) == d && std::fabs(d) < 9e15) {
        v = static_cast<int64_t>(d);
    }
    if (!v || *v < min || *v > max) {
        report(name(key) + " " + excerpt(*value) + range + used);
        return fallback;
    }
    return *v;
}

// Gives the position of the text in names, matched exactly, capitals included. The caller has to
// supply the default itself: nothing comes back both for a missing member, silently, and for a
// refused one, with a line.
std::optional<size_t> BKConfigReader::choice(const char* key,
                                             const std::vector<std::string_view>& names) const {
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_string()) {
        auto it = std::find(names.begin(), names.end(), value->get_ref<const std::string&>());
        if (it != names.end()) {
            return static_cast<size_t>(it - names.begin());
        }
    }
    std::string list;
    for (std::string_view n : names) {
        list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    }
    report(name(key) + " " + excerpt(*value) + " is not one of " + list + "; using the default");
    return std::nullopt;
}

// Judges each item by itself, so one bad name does not cost the list. With "control" reserved,
// ["a", " a ", "control"] keeps "a"; the second is a repeat once trimmed, and the third is
// reserved. There is no fallback: a missing or malformed list gives an empty one.
std::vector<std::string> BKConfigReader::names(const char* key, size_t maxLength, size_t maxCount,
                                               std::initializer_list<std::string_view> reserved) const {
    const json* value = find(key);
    if (!value) {
        return {};
    }
    if (!value->is_array()) {
        report(name(key) + " " + excerpt(*value) + " is not a list of names; using []");
        return {};
    }
    std::vector<std::string> kept;
    // Refusals are held back until the whole list is read, so that each line can show the final
    // list and not the part kept so far.
    std::vector<std::string> refusals;
    for (size_t i = 0; i < value->size(); ++i) {
        const json& item = (*value)[i];
        std::string at = name(key) + "[" + std::to_string(i) + "] " + excerpt(item);
        if (!item.is_string()) {
            refusals.push_back(at + " is not a text");
            continue;
        }
        std::string_view trimmed = trim(item.get_ref<const std::string&>());
        if (trimmed.empty()) {
            refusals.push_back(at + " is empty");
        } else if (trimmed.size() > maxLength) {
            refusals.push_back(at + " is longer than " + std::to_string(maxLength) + " characters");
        } else if (std::find(reserved.begin(), reserved.end(), trimmed) != reserved.end()) {
            refusals.push_back(at + " is a name the kit keeps for itself");
        } else if (std::find(kept.begin(), kept.end(), trimmed) != kept.end()) {
            refusals.push_back(at + " repeats an earlier name");
        } else if (kept.size() == maxCount) {
            refusals.push_back(at + " is past the first " + std::to_string(maxCount) + " names");
        } else {
            kept.emplace_back(trimmed);
        }
    }
    for (const std::string& refusal : refusals) {
        report(refusal + "; left out, using " + shownNames(kept));
    }
    return kept;
}

// All or nothing, unlike names(): one unknown item refuses the whole list. An empty array is a
// valid answer with no positions, different from the empty optional of a missing or refused
// member. A name listed twice gives its position twice.
std::optional<std::vector<size_t>> BKConfigReader::choices(const char* key,
                                                           const std::vector<std::string_view>& names) const {
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    std::vector<size_t> picked;
    bool shaped = value->is_array();
    for (size_t i = 0; shaped && i < value->size(); ++i) {
        const json& item = (*value)[i];
        auto it = item.is_string() ? std::find(names.begin(), names.end(), item.get_ref<const std::string&>())
                                   : names.end();
        shaped = it != names.end();
        // For an unknown item this pushes names.size(), which is no valid position; the loop then
        // ends, and picked is dropped below.
        picked.push_back(static_cast<size_t>(it - names.begin()));
    }
    if (!shaped) {
        std::string list;
        for (std::string_view n : names) {
            list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        }
        report(name(key) + " " + excerpt(*value) + " is not a list of " + list + "; using []");
        return std::nullopt;
    }
    return picked;
}

std::string BKConfigReader::httpsAddress(const char* key, const std::string& fallback,
                                         size_t maxLength) const {
    std::string address = text(key, fallback, maxLength);
    // When text() has refused the value it has logged that and returned the fallback, which passes
    // here without a second line. The fallback itself is not checked.
    if (address == fallback || isHttpsAddress(address)) {
        return address;
    }
    report(name(key) + " \"" + address + "\" is not an https:// address with a plain host name; using \"" +
           fallback + "\"");
    return fallback;
}

std::optional<BKConfigReader> BKConfigReader::object(const char* key) const {
    const json* value = find(key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        report(name(key) + " " + excerpt(*value) + " is not an object; using the defaults");
        return std::nullopt;
    }
    // The new reader points into the same document, so it too must not outlive it.
    return BKConfigReader(*value, file_, name(key), *log_);
}

void BKConfigReader::reportUnknown(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object_->items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // The name comes from the file as it was typed, so it is escaped and cut before it
            // goes into a line.
            report(name(memberName(key).c_str()) + " is not a member the kit reads; ignored");
        }
    }
}

bool BKConfigReader::isHttpsAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    if (!address.starts_with(kScheme)) {
        return false;
    }
    std::string_view rest = address.substr(kScheme.size());
    // Without a slash find() gives npos, and the minimum makes the whole rest the authority and
    // the path empty.
    size_t pathStart = std::min(rest.find('/'), rest.size());
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = rest.substr(pathStart);
    size_t colon = authority.find(':');
    if (colon != std::string_view::npos && !isPort(authority.substr(colon + 1))) {
        return false;
    }
    return isHostName(authority.substr(0, colon)) && std::all_of(path.begin(), path.end(), isPathCharacter);
}

// Returns a view into the argument, which must outlive it. For "  ab " first is 2 and the last
// other character is at 3, so two characters are kept; spaces inside the text stay.
std::string_view BKConfigReader::trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

} // namespace lf
