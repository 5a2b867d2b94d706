/*
 * Loads the JSON language tables at creation and serves texts and icons from them. Each file
 * passes through parseTable, has its gaps filled from the base file of the same code and is stored
 * by SetTable. A file that cannot be parsed leaves its reason in leftOut_, where WhyNoTable finds
 * it, and the other languages still load. A text lookup without a match gives the key back, so
 * callers have something to show.
 */
#include "kit/i18n/I18nResourcesManager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/platform/Log.hpp"
#include "kit/i18n/AResourcesManager.hpp"

namespace lf {

namespace {
constexpr std::string_view kFallback = "EN";
}

void I18nResourcesManager::onCreate() {
    auto files = AResourcesManager::LoadDictionary<TextAsset>(engine(), "I18n");
    // The fallback language leads the list; the others follow in name order.
    std::stable_partition(files.begin(), files.end(), [](const auto& f) { return f.first == kFallback; });
    // Only codes with a file under "I18n" are visited; a code present in "I18nBase" alone gets no
    // table.
    for (const auto& [code, file] : files) {
        std::string reason;
        auto table = parseTable("I18n/" + code, file.text, reason);
        if (!table) {
            leftOut_.insert_or_assign(code, "I18n/" + code + " " + reason);
            continue;
        }
        if (auto base = AResourcesManager::Load<TextAsset>(engine(), "I18nBase/" + code)) {
            // A damaged base file is logged by parseTable and then ignored: the language keeps its
            // own texts and nothing is added to leftOut_.
            if (auto baseTable = parseTable("I18nBase/" + code, base->text, reason)) {
                // Keys of the language's own file keep their text.
                table->insert(baseTable->begin(), baseTable->end());
            }
        }
        SetTable(code, std::move(*table));
        // Read now, so a damaged icon is said at the start rather than when the panel opens.
        GetSprite(code);
    }
}

std::optional<I18nResourcesManager::Table>
I18nResourcesManager::parseTable(std::string_view file, std::string_view text, std::string& reason) const {
    // With exceptions switched off, a syntax error yields a discarded value. is_object is false
    // for that too, so both kinds of damage end in the branch below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        reason = j.is_discarded() ? "is not valid JSON" : "is not a JSON object";
        engine().log().notice("The language table " + std::string(file) + " " + reason +
                              "; its language is left out and shows English");
        return std::nullopt;
    }
    Table table;
    std::string firstBad;
    int bad = 0;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            // bad++ is 0 only for the first offender, so its key is taken and later ones leave it
            // alone. For {"a": 1, "b": 2} the notice counts 2 values and names "a".
            firstBad = bad++ ? firstBad : key;
            continue;
        }
        table.emplace(key, value.get<std::string>());
    }
    if (bad > 0) {
        engine().log().notice("The language table " + std::string(file) + " has " + std::to_string(bad) +
                              " values that are not texts (the first for \"" + firstBad.substr(0, 40) +
                              "\"); those keys show in English");
    }
    return table;
}

// Replacing a table keeps its place in the language order, while a new code goes to the end.
// Appending can reallocate the vector, so a pointer from GetStrings must not be kept across this
// call.
void I18nResourcesManager::SetTable(std::string code, Table table) {
    auto it = std::find_if(i18ns.begin(), i18ns.end(), [&](const auto& t) { return t.first == code; });
    if (it != i18ns.end()) {
        it->second = std::move(table);
        return;
    }
    i18ns.emplace_back(std::move(code), std::move(table));
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(std::string_view code) const {
    auto it = std::find_if(i18ns.begin(), i18ns.end(), [&](const auto& t) { return t.first == code; });
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(std::string_view key, std::string_view code,
                                            const GameObject* context) const {
    const Table* table = GetStrings(code);
    if (!table) {
        return std::string(key);
    }
    if (auto it = table->find(key); it != table->end()) {
        return it->second;
    }
    // An empty table answers with keys silently; otherwise each lookup in it would log an error.
    if (table->empty()) {
        return std::string(key);
    }
    // Our log has no place for the context object; the line alone names the key.
    (void)context;
    engine().log().error("[BKManager.i18nManager] Couldn't find the " + std::string(code) +
                         " translation for \"" + std::string(key) + "\"");
    return std::string(key);
}

// The cache also holds failed loads as nullopt, so a missing icon is not searched for again and a
// damaged one is logged once per code.
std::optional<Sprite> I18nResourcesManager::GetSprite(std::string_view code) const {
    auto it = icons_.find(code);
    if (it == icons_.end()) {
        it = icons_.emplace(std::string(code), loadIcon(code)).first;
    }
    return it->second;
}

std::optional<Sprite> I18nResourcesManager::loadIcon(std::string_view code) const {
    const std::string path = "Sprites/I18n/" + std::string(code);
    auto text = AResourcesManager::Load<TextAsset>(engine(), path);
    // A language without an icon file is passed over silently; only a file that cannot be read as
    // a sprite is logged.
    if (!text) {
        return std::nullopt;
    }
    auto sprite = Sprite::fromJson(text->text);
    if (!sprite) {
        engine().log().notice("The language icon " + path + " is not a flag description; " +
                              std::string(code) + " shows no icon");
    }
    return sprite;
}

// The table is checked first because SetTable may have supplied one for a code whose file was left
// out earlier.
std::string I18nResourcesManager::WhyNoTable(std::string_view code) const {
    if (GetStrings(code)) {
        return {};
    }
    if (auto it = leftOut_.find(code); it != leftOut_.end()) {
        return it->second;
    }
    return engine().resources().problemWith("I18n/" + std::string(code));
}

std::vector<std::string> I18nResourcesManager::Languages() const {
    std::vector<std::string> codes;
    for (const auto& [code, table] : i18ns) {
        codes.push_back(code);
    }
    return codes;
}

} // namespace lf
