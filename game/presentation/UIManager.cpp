/*
 * Sets the state of tabs, switches and panels and animates them toward it. Panels and switch fills
 * share one fade helper that hands over to the tween library, while each tab button is blended by
 * its own sequence. switchOn_ remembers the switch states, so a language change can rewrite the
 * captions without replaying any animation. Stored preferences are only read here, never written.
 */
#include "game/presentation/UIManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

UIManager* UIManager::instance = nullptr;

void UIManager::onCreate() {
    instance = this;
    // The callback captures this, so onDestroy must remove it; otherwise a later language change
    // would call into a destroyed object.
    languageListener_ = I18nManager::Listen([this] { showSwitchTexts(); });
}

void UIManager::onDestroy() {
    I18nManager::Unlisten(languageListener_);
    if (instance == this) {
        instance = nullptr;
    }
}

void UIManager::showSwitchTexts() {
    // switchOn_ is empty until the first ToggleSetting, and until then the captions are left as
    // they are.
    for (size_t i = 0; i < settingMenuUIs.size() && i < switchOn_.size(); ++i) {
        if (Text* text = settingMenuUIs[i].handleText) {
            text->text = I18nManager::Translate(switchOn_[i] ? "ON" : "OFF");
        }
    }
}

void UIManager::onStart() {
    // Tabs count from 0, so the second one is open at the start.
    EnableBottomPanelNumber(1);
}

void UIManager::SetAndFadeImageAlpha(Image* targetImage, float endAlpha, float startAlpha) {
    if (!targetImage) {
        return;
    }
    targetImage->setAlpha(startAlpha);
    TweenShortcuts::fade(*targetImage, endAlpha, fadeDuration);
}

void UIManager::showPanel(Image* panel, float endAlpha) {
    if (!panel) {
        return;
    }
    // Switching on and setting alpha 0 happen in one call, so the panel is not drawn at its old
    // alpha in between.
    panel->gameObject().setActive(true);
    SetAndFadeImageAlpha(panel, endAlpha, 0);
}

void UIManager::ActivateSettingsPanel() {
    showPanel(settingsPanel, 0.85f);
}

void UIManager::StartLevelCompleteUIFlow() {
    showPanel(levelCompletePanel, 1);
}

void UIManager::StartGameoverUIFlow() {
    showPanel(gameOverPanel, 1);
}

void UIManager::UpdateSettingButtonAtStart() {
    PrefsStore& prefs = engine().prefs();
    // These indices fix the order of settingMenuUIs: sound, vibration, music. A stored value other
    // than 1 shows as off.
    ToggleSetting(prefs.getInt(PrefKeys::sound) == 1, 0);
    ToggleSetting(prefs.getInt(PrefKeys::vibration) == 1, 1);
    ToggleSetting(prefs.getInt(PrefKeys::music) == 1, 2);
}

void UIManager::ToggleSetting(bool isOn, int settingIndex) {
    if (settingIndex < 0 || settingIndex >= static_cast<int>(settingMenuUIs.size())) {
        return;
    }
    SettingMenuUI& ui = settingMenuUIs[settingIndex];
    SetAndFadeImageAlpha(ui.fillOnBack, isOn ? 1.0f : 0.0f, isOn ? 0.0f : 1.0f);
    // Switches not set yet get false here, which showSwitchTexts would caption as OFF.
    switchOn_.resize(settingMenuUIs.size());
    switchOn_[settingIndex] = isOn;
    if (ui.handleText) {
        ui.handleText->text = I18nManager::Translate(isOn ? "ON" : "OFF");
    }
    if (ui.handle) {
        TweenShortcuts::anchorPosX(*ui.handle, isOn ? 30.0f : -30.0f, 0.25f);
    }
}

void UIManager::EnableBottomPanelNumber(int btmPanelNum) {
    // Resetting every tab first means the previous selection need not be remembered. A number out
    // of range, such as -1, leaves them all closed.
    for (auto& tab : mainMenuBottomUIs) {
        startSequence(LerpButton(tab, false));
        if (tab.panelToActivate) {
            tab.panelToActivate->gameObject().setActive(false);
        }
    }
    if (btmPanelNum < 0 || btmPanelNum >= static_cast<int>(mainMenuBottomUIs.size())) {
        return;
    }
    MainMenuBottomUI& selected = mainMenuBottomUIs[btmPanelNum];
    startSequence(LerpButton(selected, true));
    if (selected.panelToActivate) {
        selected.panelToActivate->gameObject().setActive(true);
    }
}

// The tab is taken by value because the sequence outlives the call and needs its own copy of the
// pointers.
Sequence UIManager::LerpButton(MainMenuBottomUI menu, bool isActive) {
    float elapsed = 0;
    transitionDuration = isActive ? 0.1f : 0.0005f;
    // A missing part gets a neutral start value that is never written, since apply skips that
    // part.
    float startHeight = menu.buttonRectTransform ? menu.buttonRectTransform->sizeDelta.y : 0;
    Vec3 startScale = menu.iconImage ? menu.iconImage->transform().localScale() : Vec3::one();
    Color startColor = menu.buttonImage ? menu.buttonImage->color : Color::white();
    float endHeight = isActive ? kSelectedTabHeight : kTabHeight;
    Vec3 endScale = isActive ? Vec3{1.1f, 1.1f, 1.1f} : Vec3::one();
    Color endColor = isActive ? bottomMenuOnColor : bottomMenuOffColor;
    // Caption and highlight switch at once; only height, icon scale and colour are blended.
    if (menu.buttonNameText) {
        menu.buttonNameText->gameObject().setActive(isActive);
    }
    if (menu.highlightImage) {
        menu.highlightImage->gameObject().setActive(isActive);
    }
    // The captured references stay valid across each co_await, as the tab copy lives in the
    // coroutine's frame.
    auto apply = [&](float height, Vec3 scale, Color color) {
        if (menu.buttonRectTransform) {
            menu.buttonRectTransform->sizeDelta.y = height;
        }
        if (menu.iconImage) {
            menu.iconImage->transform().setLocalScale(scale);
        }
        if (menu.buttonImage) {
            menu.buttonImage->color = color;
        }
    };
    while (elapsed < transitionDuration) {
        // Halfway, at t = 0.5, a tab growing from 150 to 175 stands at 162.5.
        float t = std::clamp(elapsed / transitionDuration, 0.0f, 1.0f);
        apply(lerpUnclamped(startHeight, endHeight, t), lerpUnclamped(startScale, endScale, t),
              lerpUnclamped(startColor, endColor, t));
        elapsed += engine().time().deltaTime;
        co_await nextFrame();
    }
    // The loop ends before t reaches 1, so the exact end values are applied here.
    apply(endHeight, endScale, endColor);
}

} // namespace lf
