/*
 * Remembers the text a label was created with as its lookup key, replaces that text with the
 * translation and joins the manager's list, through which SetLanguage calls UpdateText again.
 */
#include "kit/i18n/I18nElement.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Text.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

namespace {
I18nManager* service() {
    BKManager* root = BaseManager::bkManager();
    return root ? root->i18nManager : nullptr;
}
} // namespace

void I18nElement::onCreate() {
    _text = gameObject().getComponent<Text>();
    if (!_text) {
        engine().log().error("Text component not found for translation");
        return;
    }
    // Has to be read before UpdateText overwrites the label; afterwards the key would be a
    // translation.
    _key = _text->text;
    usingRichText = false;
    UpdateText();
    if (I18nManager* i18n = service()) {
        i18n->AddElement(*this);
    }
}

void I18nElement::UpdateText() {
    I18nManager* i18n = service();
    if (_text && i18n) {
        _text->text = i18n->GetString(_key, &gameObject());
    }
}

void I18nElement::OnDestroyNotQuitting() {
    if (I18nManager* i18n = service(); i18n && _text) {
        i18n->DelElement(*this);
    }
}

} // namespace lf
