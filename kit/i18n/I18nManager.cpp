/*
 * Keeps the language code in the data manager and answers text and sprite requests from the
 * resources manager. No copy of the code is held here: each lookup reads the stored one again. A
 * language change runs in a fixed order, storing the code, rewriting the registered labels and
 * then firing onChange.
 */
#include "kit/i18n/I18nManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Locales.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"

namespace lf {

std::string I18nManager::CodeForLocale(std::string_view locale) {
    const LocaleLanguage* language = Locales::of(locale);
    return std::string(language ? language->code : kFallback);
}

std::string I18nManager::Translate(std::string_view key) {
    BKManager* root = bkManager();
    if (!root || !root->i18nManager) {
        return std::string(key);
    }
    return root->i18nManager->GetString(key);
}

size_t I18nManager::Listen(std::function<void()> callback) {
    BKManager* root = bkManager();
    return root && root->i18nManager ? root->i18nManager->onChange.addListener(std::move(callback)) : 0;
}

void I18nManager::Unlisten(size_t id) {
    // The kit may have gone first, as it does when the app is torn down.
    if (BKManager* root = bkManager(); id != 0 && root && root->i18nManager) {
        root->i18nManager->onChange.removeListener(id);
    }
}

void I18nManager::onCreate() {
    // Registration comes before SetLanguage, because labels find this manager through the root
    // when they are rewritten.
    registerIn(&BKManager::i18nManager);
    BKManager* root = bkManager();
    // A stored language wins; the device's locale decides only while none is stored.
    if (!root || !root->dataManager || root->dataManager->HasLanguage()) {
        return;
    }
    SetLanguage(CodeForLocale(engine().device().locale()));
}

void I18nManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::i18nManager);
}

std::string I18nManager::storedLanguage() const {
    BKManager* root = bkManager();
    return root && root->dataManager ? root->dataManager->GetLanguage() : std::string(kFallback);
}

// The fallback applies to this answer alone: GetString looks up under the stored code and returns
// the key when that code has no table.
std::string I18nManager::GetLanguage() const {
    std::string code = storedLanguage();
    if (i18NResourcesManager && i18NResourcesManager->GetStrings(code)) {
        return code;
    }
    return std::string(kFallback);
}

void I18nManager::SetLanguage(const std::string& code) {
    if (BKManager* root = bkManager(); root && root->dataManager) {
        root->dataManager->SetLanguage(code);
    }
    // Looping over a copy keeps the iteration valid if AddElement or DelElement changes _elements
    // while a label is rewritten.
    auto elements = _elements;
    for (I18nElement* element : elements) {
        element->UpdateText();
    }
    onChange.invoke();
}

std::string I18nManager::GetString(std::string_view key, const GameObject* context) const {
    if (!i18NResourcesManager) {
        return std::string(key);
    }
    std::string text = i18NResourcesManager->GetString(key, storedLanguage(), context);
    return text.empty() ? std::string(key) : text;
}

std::optional<Sprite> I18nManager::GetLangSprite(std::string_view code) const {
    return i18NResourcesManager ? i18NResourcesManager->GetSprite(code) : std::nullopt;
}

std::vector<std::string> I18nManager::Languages() const {
    return i18NResourcesManager ? i18NResourcesManager->Languages() : std::vector<std::string>{};
}

void I18nManager::AddElement(I18nElement& element) {
    _elements.push_back(&element);
}

// Elements are not owned, so each one must leave the list before it is destroyed. Removing one
// that was not added has no effect.
void I18nManager::DelElement(I18nElement& element) {
    std::erase(_elements, &element);
}

} // namespace lf
