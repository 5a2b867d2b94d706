#include "kit/i18n/I18nResourcesManager.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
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
    for (const auto& [code, file] : files) {
        auto table = parseTable("I18n/" + code, file.text);
        if (!table) {
            continue;
        }
        if (auto base = AResourcesManager::Load<TextAsset>(engine(), "I18nBase/" + code)) {
            if (auto baseTable = parseTable("I18nBase/" + code, base->text)) {
                // Keys of the language's own file keep their text.
                table->insert(baseTable->begin(), baseTable->end());
            }
        }
        SetTable(code, std::move(*table));
    }
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::parseTable(std::string_view file,
                                                                            std::string_view text) const {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine().log().error("[Toolbelt] " + std::string(file) + ": not a JSON object; the table is skipped");
        return std::nullopt;
    }
    Table table;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            engine().log().error("[Toolbelt] " + std::string(file) + ": the text of \"" + key +
                                 "\" is not a string; the key is skipped");
            continue;
        }
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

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
    if (table->empty()) {
        return std::string(key);
    }
    // Our log has no place for the context object; the line alone names the key.
    (void)context;
    engine().log().error("[BKManager.i18nManager] Couldn't find the " + std::string(code) +
                         " translation for \"" + std::string(key) + "\"");
    return std::string(key);
}

std::optional<Sprite> I18nResourcesManager::GetSprite(std::string_view code) const {
    return AResourcesManager::Load<Sprite>(engine(), "Sprites/I18n/" + std::string(code));
}

std::vector<std::string> I18nResourcesManager::Languages() const {
    std::vector<std::string> codes;
    for (const auto& [code, table] : i18ns) {
        codes.push_back(code);
    }
    return codes;
}

} // namespace lf
