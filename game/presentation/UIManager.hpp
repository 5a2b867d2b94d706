#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

class Text;
class Image;
class Button;
class RectTransform;
class ClipPlayer;

// The screen furniture around a run: the bottom tabs, the settings panel's three switches, the
// end-of-run panels, the coin counter and the scene transition. It decides how they look and
// animate; the game manager decides when. Scene singleton.
class UIManager : public Component {
public:
    // A tab button's height, selected and not; the pages stand above the selected height.
    static constexpr float kSelectedTabHeight = 175;
    static constexpr float kTabHeight = 150;

    // One switch of the settings panel.
    struct SettingMenuUI {
        std::string name;
        Button* button = nullptr;
        RectTransform* handle = nullptr;
        Image* fillOnBack = nullptr;
        Text* handleText = nullptr;
    };
    // One tab of the bottom menu.
    struct MainMenuBottomUI {
        std::string name;
        RectTransform* buttonRectTransform = nullptr;
        Button* button = nullptr;
        Image* buttonImage = nullptr;
        Image* lockImage = nullptr;
        Image* iconImage = nullptr;
        Image* highlightImage = nullptr;
        Text* buttonNameText = nullptr;
        RectTransform* panelToActivate = nullptr;
    };

    static UIManager* instance;

    // ---COINS & ANIMATION---
    Text* coinText = nullptr;
    ClipPlayer* TransitionAnim = nullptr;
    // ---SETTINGS---
    Image* settingsPanel = nullptr;
    std::vector<SettingMenuUI> settingMenuUIs;
    // ---LEVEL COMPLETE & GAME OVER---
    Image* levelCompletePanel = nullptr;
    Image* gameOverPanel = nullptr;
    float fadeDuration = 0.25f;
    // ---MAIN MENU BOTTOM---
    std::vector<MainMenuBottomUI> mainMenuBottomUIs;
    Color bottomMenuOnColor;
    Color bottomMenuOffColor;

    // Sets the alpha at once (keeping the colour), then fades it to endAlpha over fadeDuration.
    void SetAndFadeImageAlpha(Image* targetImage, float endAlpha, float startAlpha);
    void ActivateSettingsPanel();
    void UpdateSettingButtonAtStart();
    void ToggleSetting(bool isOn, int settingIndex);
    void StartLevelCompleteUIFlow();
    void StartGameoverUIFlow();
    void EnableBottomPanelNumber(int btmPanelNum);

    float currentTransitionDuration() const { return transitionDuration; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    Sequence LerpButton(MainMenuBottomUI menu, bool isActive);
    void showPanel(Image* panel, float endAlpha);

    // The switch captions in the current language.
    void showSwitchTexts();

    float transitionDuration = 0.1f;
    [[maybe_unused]] bool playButtonSound = false;
    std::vector<bool> switchOn_;
    size_t languageListener_ = 0;
};

} // namespace lf
