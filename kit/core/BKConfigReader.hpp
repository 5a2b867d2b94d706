#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lf {

class Log;

// Reads one object of the kit's configuration file member by member. A value that is missing keeps
// its default without a word; a value of the wrong kind, too long, or outside its range is refused
// as a whole (a version or an interval brought to a bound would mean something else) and the
// default is used; each refusal is one error line naming the file, the member, the value and what
// is used instead. A view: the document must outlive it.
class BKConfigReader {
public:
    // The top object of a document; anything else (null included) reads as an empty object.
    BKConfigReader(const nlohmann::json& document, std::string file, Log& log);

    // "file: member ..." (with the object's place, "houseAds.fillRate", for a nested one).
    void report(const std::string& problem) const;
    bool has(const char* key) const;

    bool flag(const char* key, bool fallback) const;
    std::string text(const char* key, const std::string& fallback, size_t maxLength) const;
    // A text that must never reach the log: refusals name the member only.
    std::string secret(const char* key, const std::string& fallback, size_t maxLength,
                       std::string_view whatFallbackMeans) const;
    double number(const char* key, double fallback, double min, double max) const;
    // A whole number; 4294967297 is refused, not wrapped.
    int64_t whole(const char* key, int64_t fallback, int64_t min, int64_t max) const;
    // One of the named choices; anything else is refused.
    std::optional<size_t> choice(const char* key, const std::vector<std::string_view>& names) const;
    // A list of names, each trimmed of white space; a name that is not a text, is empty, too long,
    // one of `reserved` or a repeat of an earlier one is left out (one line each), and so is every
    // name past maxCount.
    std::vector<std::string> names(const char* key, size_t maxLength, size_t maxCount,
                                   std::initializer_list<std::string_view> reserved) const;
    // A list of the named flags; any unknown entry refuses the whole list.
    std::optional<std::vector<size_t>> choices(const char* key,
                                               const std::vector<std::string_view>& names) const;
    // A secure web address, "https://host[:port]/path"; see isHttpsAddress.
    std::string httpsAddress(const char* key, const std::string& fallback, size_t maxLength) const;
    // The object at key, read with the same rules; none when missing or refused.
    std::optional<BKConfigReader> object(const char* key) const;
    // One line for each member that is not one of these: a misspelt member would otherwise be
    // silently ignored.
    void reportUnknown(std::initializer_list<std::string_view> known) const;

    // https, a plain host name (letters, digits, dots and dashes) with an optional port, no user
    // part, and a path of printable characters without quotes, spaces or backslashes.
    static bool isHttpsAddress(std::string_view address);
    // The text without leading and trailing white space.
    static std::string_view trim(std::string_view text);

private:
    BKConfigReader(const nlohmann::json& object, std::string file, std::string where, Log& log);
    const nlohmann::json* find(const char* key) const;
    std::string name(const char* key) const;

    const nlohmann::json* object_;
    std::string file_;
    std::string where_;
    Log* log_;
};

} // namespace lf
