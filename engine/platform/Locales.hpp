#pragma once

#include <span>
#include <string_view>

namespace lf {

// One language a POSIX locale can name: its POSIX code ("pt"), the code of its text table ("PT";
// some languages share one, and a few keep older codes: Hebrew "IW", Indonesian "IN") and its
// English name.
struct LocaleLanguage {
    std::string_view posix;
    std::string_view code;
    std::string_view englishName;
};

// The one table from locales to languages, read by the device and by the kit's language choice.
class Locales {
public:
    static std::span<const LocaleLanguage> all();
    // The language of a locale such as "pt_BR.UTF-8@euro" (case does not matter); none when its
    // language is not in the table ("C", "POSIX", "", "xx_YY").
    static const LocaleLanguage* of(std::string_view locale);
};

} // namespace lf
