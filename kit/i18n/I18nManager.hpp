#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.hpp"
#include "engine/ui/UiEvent.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class GameObject;
class I18nElement;
class I18nResourcesManager;

// The localisation service: the stored language (chosen from the device's locale at the first
// launch), text lookup in it, and the self-translating labels, rewritten at every language change.
class I18nManager : public BaseManager {
public:
    static constexpr std::string_view kFallback = "EN";

    // The tables, set on the template.
    I18nResourcesManager* i18NResourcesManager = nullptr;
    // Fired after every language change, once all labels were rewritten.
    UiEvent<> onChange;

    // The stored language when a table exists for it, otherwise "EN".
    std::string GetLanguage() const;
    // Stores the code, rewrites every label, then fires onChange.
    void SetLanguage(const std::string& code);
    // The key's text in the stored language; the key itself when missing or empty.
    std::string GetString(std::string_view key, const GameObject* context = nullptr) const;
    std::optional<Sprite> GetLangSprite(std::string_view code) const;
    std::optional<Sprite> GetCurrentSprite() const { return GetLangSprite(GetLanguage()); }
    // The languages that have a table, in list order.
    std::vector<std::string> Languages() const;

    void AddElement(I18nElement& element);
    void DelElement(I18nElement& element);

    // The kit's code for a POSIX locale such as "uk_UA.UTF-8" ("RU"); "EN" for any other.
    static std::string CodeForLocale(std::string_view locale);
    // The key's text through the kit when it runs, otherwise the key: for the game's own code.
    static std::string Translate(std::string_view key);
    // For texts the game's code writes: the callback runs after every language change until
    // Unlisten. Returns 0 (nothing to undo) when the kit is absent.
    static size_t Listen(std::function<void()> callback);
    static void Unlisten(size_t id);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    std::string storedLanguage() const;

    std::vector<I18nElement*> _elements;
};

} // namespace lf
