/*
 * Prepares the settings panel and reacts to its buttons. onCreate fits the canvas, registers the
 * manager and writes the version line; onStart then builds the language list, wires the closing
 * and privacy buttons and initialises the debug window. Language codes, icons and changes go
 * through services, and a choice in the list comes back through refreshLanguage.
 */
#include "kit/settings/SettingManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/settings/LangSelector.hpp"
#include "kit/settings/SettingsDebugWindow.hpp"
#include "kit/settings/SettingsKitServices.hpp"

namespace lf {

namespace {

void setVisible(GameObject* object, bool visible) {
    if (object) {
        object->setActive(visible);
    }
}

Image* imageOf(Button* button) {
    return button ? button->gameObject().getComponent<Image>() : nullptr;
}

} // namespace

void SettingManager::Show() {
    setVisible(content, true);
    // The close buttons hide only content, so a list left open would still be open at the next
    // Show.
    if (langsContent) {
        langsContent->gameObject().setActive(false);
    }
}

void SettingManager::UpdateCanvasScaler() {
    if (!canvasScaler) {
        return;
    }
    const Device& device = engine().device();
    // A 1920x1080 screen gets 0.69; 1080x1920 and a square screen get 0.
    canvasScaler->matchWidthOrHeight = device.screenWidth() > device.screenHeight() ? kLandscapeWeight : 0.0f;
}

void SettingManager::onCreate() {
    UpdateCanvasScaler();
    registerIn(&BKManager::settingManager);
    // Hidden until buildLanguageList finds a real choice of languages and switches it on.
    if (bLang) {
        bLang->gameObject().setActive(false);
    }
    if (tVersion) {
        std::string line = "v" + Device::appVersion() + "  sdk" + std::string(BKConfig::VERSION);
        std::string sample = services ? services->playerSample() : std::string();
        if (!sample.empty()) {
            line += " (" + sample + ")";
        }
        tVersion->text = line;
    }
    if (bVersion) {
        bVersion->onClick.addListener([this] { onVersionTap(); });
    }
}

void SettingManager::onStart() {
    buildLanguageList();
    // Must follow buildLanguageList, which decides whether bLang is active; the button panel takes
    // over that state.
    setVisible(panelBts, bLang && bLang->gameObject().activeSelf());
    for (Button* close : {bClose, bCloseBlackBG}) {
        if (close) {
            close->onClick.addListener([this] { setVisible(content, false); });
        }
    }
    if (bDataPrivacy) {
        bDataPrivacy->onClick.addListener([this] {
            if (services) {
                services->displayGDPR();
            }
        });
    }
    if (debugWindow) {
        debugWindow->Init();
    }
}

void SettingManager::buildLanguageList() {
    std::vector<std::string> codes = services ? services->languageCodes() : std::vector<std::string>{};
    // One language leaves nothing to choose. Codes can only have come from services, which is why
    // it is used below without a null test.
    if (codes.size() < 2 || !bLang || langSelectors.empty()) {
        return;
    }
    bLang->gameObject().setActive(true);
    if (Image* image = imageOf(bLang)) {
        image->sprite = services->currentLanguageSprite();
    }
    for (const std::string& code : codes) {
        LangSelector* selector = langSelectors[0];
        // English takes the existing button and the others get copies placed last in turn: for EN,
        // FR, RU, element 0 is followed by the FR and RU copies.
        if (code != "EN") {
            // Copies stay out of langSelectors: element 0 remains the only model.
            GameObject& copy = engine().instantiate(langSelectorTemplate, langsContent);
            copy.transform().setAsLastSibling();
            selector = copy.getComponent<LangSelector>();
        }
        if (!selector) {
            continue;
        }
        // Init reads the icon through services, so this assignment comes first.
        selector->services = services;
        selector->Init(code, [this] { refreshLanguage(); });
    }
    bLang->onClick.addListener([this] {
        if (langsContent) {
            langsContent->gameObject().setActive(true);
        }
    });
}

// Called by a selector after it has set the language, so the current sprite is already the new
// one.
void SettingManager::refreshLanguage() {
    if (Image* image = imageOf(bLang)) {
        image->sprite = services->currentLanguageSprite();
    }
    if (langsContent) {
        langsContent->gameObject().setActive(false);
    }
}

void SettingManager::onVersionTap() {
    // Unscaled time keeps the double-tap interval real even after the debug window has changed
    // timeScale. Taps at 10.0 and 10.2 seconds open the window; taps at 10.0 and 10.5 do not.
    double now = engine().time().unscaledTime;
    if (now - _versionLastClick < kDoubleTapSeconds && debugWindow) {
        debugWindow->gameObject().setActive(true);
    }
    _versionLastClick = now;
}

} // namespace lf
