/*
 * Finds the user's language in two steps: locale() takes the override or else the environment, and
 * languageForLocale() looks that name up in the Locales table, falling back to English.
 */
#include "engine/platform/Device.hpp"

#include <cstdlib>
#include <utility>

#include "engine/platform/Locales.hpp"

namespace lf {

namespace {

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
    // An override holding an empty string still wins, so the environment is not consulted then.
    return localeOverride_ ? *localeOverride_ : std::string(localeFromEnvironment());
}

std::string Device::language() const {
    return languageForLocale(locale());
}

std::string Device::languageForLocale(std::string_view locale) {
    const LocaleLanguage* language = Locales::of(locale);
    return std::string(language ? language->englishName : "English");
}

std::string Device::appVersion() {
    return LF_APP_VERSION;
}

} // namespace lf
