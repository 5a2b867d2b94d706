/*
 * Fills one language button and makes its tap set the language through the services, then run the
 * caller's callback.
 */
#include "kit/settings/LangSelector.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kit/settings/SettingsKitServices.hpp"

namespace lf {

void LangSelector::Init(const std::string& code, std::function<void()> callback) {
    _lang = code;
    // services has to be assigned before Init, or the icon stays unchanged.
    if (icon && services) {
        icon->sprite = services->languageSprite(code);
    }
    if (label) {
        label->text = code;
    }
    if (!bLang) {
        return;
    }
    // Without this, a second Init would leave the earlier handler running on each tap too.
    bLang->onClick.removeAllListeners();
    bLang->onClick.addListener([this, callback = std::move(callback)] {
        if (services) {
            services->setLanguage(_lang);
        }
        if (callback) {
            callback();
        }
    });
}

} // namespace lf
