/*
 * Holds the language table and searches it by the language part of a locale name. of() cuts the
 * name at its first separator, lower-cases the rest and scans the table in order. The pointer it
 * returns leads into static storage, so it needs no freeing and stays valid.
 */
#include "engine/platform/Locales.hpp"

#include <array>
#include <cctype>
#include <string>

namespace lf {

namespace {

// The size must equal the number of rows: spare rows would have an empty posix code, which an
// empty locale would match. Text table codes may repeat, but a repeated posix code would hide its
// later row.
constexpr std::array<LocaleLanguage, 44> kLanguages{{
    {"af", "AF", "Afrikaans"},  {"ar", "AR", "Arabic"},         {"bg", "BG", "Bulgarian"},
    {"cs", "CS", "Czech"},      {"da", "DA", "Danish"},         {"nl", "NL", "Dutch"},
    {"et", "ET", "Estonian"},   {"fo", "FO", "Faroese"},        {"fi", "FI", "Finnish"},
    {"fr", "FR", "French"},     {"de", "DE", "German"},         {"el", "EL", "Greek"},
    {"he", "IW", "Hebrew"},     {"iw", "IW", "Hebrew"},         {"hu", "HU", "Hungarian"},
    {"is", "IS", "Icelandic"},  {"id", "IN", "Indonesian"},     {"it", "IT", "Italian"},
    {"ja", "JA", "Japanese"},   {"ko", "KO", "Korean"},         {"lv", "LV", "Latvian"},
    {"lt", "LT", "Lithuanian"}, {"nb", "NO", "Norwegian"},      {"nn", "NO", "Norwegian"},
    {"no", "NO", "Norwegian"},  {"pl", "PL", "Polish"},         {"pt", "PT", "Portuguese"},
    {"ro", "RO", "Romanian"},   {"sh", "SH", "Serbo-Croatian"}, {"sk", "SK", "Slovak"},
    {"sl", "SL", "Slovenian"},  {"sv", "SV", "Swedish"},        {"th", "TH", "Thai"},
    {"tr", "TR", "Turkish"},    {"vi", "VI", "Vietnamese"},     {"es", "ES", "Spanish"},
    {"eu", "ES", "Basque"},     {"ca", "ES", "Catalan"},        {"ru", "RU", "Russian"},
    {"be", "RU", "Belarusian"}, {"uk", "RU", "Ukrainian"},      {"zh", "ZH", "Chinese"},
    {"en", "EN", "English"},    {"hi", "EN", "Hindi"},
}};

} // namespace

std::span<const LocaleLanguage> Locales::all() {
    return kLanguages;
}

const LocaleLanguage* Locales::of(std::string_view locale) {
    // "pt_BR.UTF-8@euro" -> "pt"
    std::string posix;
    for (char c : locale.substr(0, locale.find_first_of("_.@-"))) {
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        posix.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const LocaleLanguage& language : kLanguages) {
        if (language.posix == posix) {
            return &language;
        }
    }
    return nullptr;
}

} // namespace lf
