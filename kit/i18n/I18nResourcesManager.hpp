#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/Sprite.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class GameObject;

// The text tables, one per language, read once when the kit is created from the resource folders
// "I18n" (a language's own texts) and "I18nBase" (base texts that fill only the keys the language's
// own file lacks). Tables are kept in name order with "EN" first: the order of the language list.
class I18nResourcesManager : public BaseManager {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    // That language's table, or null.
    const Table* GetStrings(std::string_view code) const;
    // The text for the key in that language; the key itself when there is none (logged only when
    // a non-empty table lacks the key).
    std::string GetString(std::string_view key, std::string_view code, const GameObject* context) const;
    // The language's icon, from "Sprites/I18n/" + code (read once per code).
    std::optional<Sprite> GetSprite(std::string_view code) const;
    // Why the language has no table: the damage of its file, "missing", or empty when it has one.
    std::string WhyNoTable(std::string_view code) const;
    // The language codes in table order.
    std::vector<std::string> Languages() const;

    // Replaces the tables (for tests and tools); the kit fills them at creation.
    void SetTable(std::string code, Table table);

protected:
    void onCreate() override;

private:
    // Damage is said in one line naming the file; reason gets why a table was left out.
    std::optional<Table> parseTable(std::string_view file, std::string_view text, std::string& reason) const;
    std::optional<Sprite> loadIcon(std::string_view code) const;

    std::vector<std::pair<std::string, Table>> i18ns;
    std::map<std::string, std::string, std::less<>> leftOut_; // language code -> why
    mutable std::map<std::string, std::optional<Sprite>, std::less<>> icons_;
};

} // namespace lf
