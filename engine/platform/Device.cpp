#include "engine/platform/Device.hpp"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace lf {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kLanguages{{
    {"en", "English"},
    {"fr", "French"},
    {"de", "German"},
    {"es", "Spanish"},
    {"it", "Italian"},
    {"pt", "Portuguese"},
    {"ru", "Russian"},
    {"ja", "Japanese"},
    {"ko", "Korean"},
    {"zh", "Chinese"},
    {"tr", "Turkish"},
    {"ar", "Arabic"},
}};

// POSIX order: the first non-empty of these wins.
std::string_view localeFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

} // namespace

std::string Device::locale() const {
    return localeOverride_ ? *localeOverride_ : std::string(localeFromEnvironment());
}

std::string Device::language() const {
    return languageForLocale(locale());
}

std::string Device::languageForLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro" -> "pt"
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    std::string lower;
    for (char c : code) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const auto& [key, name] : kLanguages) {
        if (key == lower) {
            return std::string(name);
        }
    }
    return "English";
}

std::string Device::appVersion() {
    return LF_APP_VERSION;
}

} // namespace lf
