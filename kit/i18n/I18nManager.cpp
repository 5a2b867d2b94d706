#include "kit/i18n/I18nManager.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"

namespace lf {

namespace {

// POSIX language codes to the kit's codes; a few differ from today's names (Hebrew "IW",
// Indonesian "IN", Norwegian "NO") and some languages share one table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kLocaleCodes{{
    {"af", "AF"}, {"ar", "AR"}, {"bg", "BG"}, {"cs", "CS"}, {"da", "DA"}, {"nl", "NL"}, {"et", "ET"},
    {"fo", "FO"}, {"fi", "FI"}, {"fr", "FR"}, {"de", "DE"}, {"el", "EL"}, {"he", "IW"}, {"hu", "HU"},
    {"is", "IS"}, {"id", "IN"}, {"it", "IT"}, {"ja", "JA"}, {"ko", "KO"}, {"lv", "LV"}, {"lt", "LT"},
    {"nb", "NO"}, {"nn", "NO"}, {"no", "NO"}, {"pl", "PL"}, {"pt", "PT"}, {"ro", "RO"}, {"sh", "SH"},
    {"sk", "SK"}, {"sl", "SL"}, {"sv", "SV"}, {"th", "TH"}, {"tr", "TR"}, {"vi", "VI"}, {"es", "ES"},
    {"eu", "ES"}, {"ca", "ES"}, {"ru", "RU"}, {"be", "RU"}, {"uk", "RU"}, {"zh", "ZH"}, {"en", "EN"},
    {"hi", "EN"}, {"iw", "IW"},
}};

} // namespace

std::string I18nManager::CodeForLocale(std::string_view locale) {
    // "pt_BR.UTF-8@euro" -> "pt"
    std::string language;
    for (char c : locale.substr(0, locale.find_first_of("_.@-"))) {
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const auto& [posix, code] : kLocaleCodes) {
        if (posix == language) {
            return std::string(code);
        }
    }
    return std::string(kFallback);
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
    registerIn(&BKManager::i18nManager);
    BKManager* root = bkManager();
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

void I18nManager::DelElement(I18nElement& element) {
    std::erase(_elements, &element);
}

} // namespace lf
