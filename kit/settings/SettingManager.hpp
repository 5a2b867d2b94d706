#pragma once

#include <memory>
#include <vector>

#include "engine/core/Template.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class Button;
class CanvasScaler;
class GameObject;
class LangSelector;
class SettingsDebugWindow;
class SettingsKitServices;
class Text;
class Transform;

// The kit's own settings panel: close and background buttons, the data-privacy button, the
// language list and the version line, whose double tap opens the testers' debug window. Built once
// on the kit root and kept for the whole run; Show opens it.
class SettingManager : public BaseManager {
public:
    static constexpr float kLandscapeWeight = 0.69f;
    static constexpr double kDoubleTapSeconds = 0.3;

    GameObject* content = nullptr;
    Button* bClose = nullptr;
    Button* bCloseBlackBG = nullptr;
    Button* bDataPrivacy = nullptr;
    GameObject* panelBts = nullptr;
    Button* bLang = nullptr;
    Transform* langsContent = nullptr;
    // Element 0 is the English button and the model the other language buttons are made from.
    std::vector<LangSelector*> langSelectors;
    // Builds a language button like element 0; copies are made from it.
    Template langSelectorTemplate;
    Text* tVersion = nullptr;
    Button* bVersion = nullptr;
    SettingsDebugWindow* debugWindow = nullptr;
    CanvasScaler* canvasScaler = nullptr;
    std::shared_ptr<SettingsKitServices> services;

    // Opens the panel with the language list closed.
    void Show();
    // Blends the layout toward the height on a landscape screen.
    void UpdateCanvasScaler();

protected:
    void onCreate() override;
    void onStart() override;

private:
    void buildLanguageList();
    void refreshLanguage();
    void onVersionTap();

    double _versionLastClick = 0;
};

} // namespace lf
