/*
 * Shows testers a list of cheat buttons once the right password is typed. Every enabling starts at
 * the password popup, and checkPassword swaps it for the cheats window. Init wires the fixed
 * controls and adds two cheats of its own; other code adds more through the static methods. Cheats
 * that take input share one input window: a tap stores the button's action in _currentInputAction
 * and confirmInput passes it the typed text. Init should run once, since it adds listeners without
 * clearing earlier ones.
 */
#include "kit/settings/SettingsDebugWindow.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/settings/SettingManager.hpp"
#include "kit/settings/SettingsKitServices.hpp"

namespace lf {

namespace {

constexpr Color kTypedColor{0, 0, 0, 1};
constexpr Color kWrongColor{1, 0, 0, 1};

void setVisible(GameObject* object, bool visible) {
    if (object) {
        object->setActive(visible);
    }
}

// Adds to the listeners already on the button. A null button is skipped, so a layout may leave out
// optional controls.
void onTap(Button* button, std::function<void()> action) {
    if (button) {
        button->onClick.addListener(std::move(action));
    }
}

void setTypedColor(InputField* field, Color color) {
    if (field && field->textComponent) {
        field->textComponent->color = color;
    }
}

// The result is a view into the caller's text and is valid only as long as that text. "  5 " gives
// "5"; blanks alone give an empty view.
std::string_view trimSpaces(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        return {};
    }
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// Null until the settings manager has registered with the root, so the static Add methods have no
// effect before that.
SettingsDebugWindow* kitWindow() {
    BKManager* root = BKManager::instance;
    return root && root->settingManager ? root->settingManager->debugWindow : nullptr;
}

} // namespace

// Resets all four sub-windows, so closing and reopening the window asks for the password again,
// whatever was open before.
void SettingsDebugWindow::onEnable() {
    setVisible(pwdPopup, true);
    setVisible(cheatsWindow, false);
    setVisible(abInputWindow, false);
    setVisible(customInputWindow, false);
    // The typed password does not linger in the field between openings.
    if (pwdInput) {
        pwdInput->setText("");
        pwdInput->focus();
    }
}

void SettingsDebugWindow::Init() {
    onTap(bClose, [this] { gameObject().setActive(false); });
    wirePasswordPopup();
    onTap(bMediationDebugger, [this] {
        if (services) {
            services->showMediationDebugger();
        }
    });
    wireSampleChoice();
    wireInputWindow();
    // Text that parseNumber refuses leaves the override as it was, though confirmInput still
    // closes the window.
    addInput("Change Interstitial Delay", [this](const std::string& text) {
        if (auto seconds = parseNumber(text); seconds && services) {
            services->setInterstitialDelayOverride(*seconds);
        }
    });
    addInput("Change Timescale", [this](const std::string& text) {
        // 0 is accepted and negative values are ignored, leaving the time scale unchanged.
        if (auto scale = parseNumber(text); scale && *scale >= 0) {
            engine().time().timeScale = *scale;
        }
    });
}

void SettingsDebugWindow::wirePasswordPopup() {
    onTap(bPwdCancel, [this] { gameObject().setActive(false); });
    onTap(bPwdOk, [this] { checkPassword(); });
    if (!pwdInput) {
        return;
    }
    pwdInput->isPassword = true;
    // A failed try turns the text red; the next edit turns it black again.
    pwdInput->onValueChanged.addListener(
        [this](const std::string&) { setTypedColor(pwdInput, kTypedColor); });
    pwdInput->onSubmit.addListener([this](const std::string&) { checkPassword(); });
    pwdInput->onCancel.addListener([this] { gameObject().setActive(false); });
}

void SettingsDebugWindow::checkPassword() {
    const std::string* password = services ? &services->debugPassword() : nullptr;
    // The empty test matters: with no configuration the password is an empty string, which an
    // untouched field would match.
    bool unlocked = pwdInput && password && !password->empty() && pwdInput->text() == *password;
    if (!unlocked) {
        setTypedColor(pwdInput, kWrongColor);
        // Enter or OK ended the edit; the tester tries again without tapping the field first.
        if (pwdInput) {
            pwdInput->focus();
        }
        return;
    }
    // unlocked can be true only with a non-null pwdInput, so no further test is needed here.
    pwdInput->setText("");
    setVisible(pwdPopup, false);
    setVisible(cheatsWindow, true);
}

void SettingsDebugWindow::wireSampleChoice() {
    if (!bChooseAB) {
        return;
    }
    std::vector<std::string> samples = services ? services->abSamples() : std::vector<std::string>{};
    if (samples.empty()) {
        // Without configured samples the button stays visible but dead, and the choice window gets
        // no handlers.
        bChooseAB->interactable = false;
        return;
    }
    bChooseAB->interactable = true;
    if (abDropdown) {
        // Rebuilt from nothing, with "control" ahead of the configured samples. For samples A and
        // B the options are control, A, B, so value 2 selects B.
        abDropdown->options.clear();
        abDropdown->options.push_back("control");
        abDropdown->options.insert(abDropdown->options.end(), samples.begin(), samples.end());
        abDropdown->refreshShownValue();
    }
    onTap(bChooseAB, [this] { setVisible(abInputWindow, true); });
    onTap(bAbCancel, [this] { setVisible(abInputWindow, false); });
    onTap(bAbOk, [this] { chooseSample(); });
}

void SettingsDebugWindow::chooseSample() {
    if (!services || !abDropdown || abDropdown->options.empty()) {
        return;
    }
    // The wipe comes before setPlayerSample so that the new choice is written into cleared data
    // instead of being exposed to the wipe.
    services->deleteAllData();
    std::string option = abDropdown->options[static_cast<size_t>(abDropdown->value())];
    services->setPlayerSample(services->convertSample(option));
    // Flushing before the quit request means the saved choice does not depend on how the app shuts
    // down.
    engine().prefs().flush();
    engine().device().requestQuit();
}

void SettingsDebugWindow::wireInputWindow() {
    onTap(bInputCancel, [this] { setVisible(customInputWindow, false); });
    onTap(bInputOk, [this] { confirmInput(); });
    if (customInput) {
        customInput->onSubmit.addListener([this](const std::string&) { confirmInput(); });
        customInput->onCancel.addListener([this] { setVisible(customInputWindow, false); });
    }
}

// The OK button and the field's submit both end here. The window closes even when no action is
// set.
void SettingsDebugWindow::confirmInput() {
    if (_currentInputAction && customInput) {
        _currentInputAction(customInput->text());
    }
    setVisible(customInputWindow, false);
}

Button& SettingsDebugWindow::CreateButton(const std::string& title) {
    GameObject& copy = engine().instantiate(pfDebugButton, cheatsContent);
    copy.transform().setAsLastSibling();
    Button* button = copy.getComponent<Button>();
    // A template without a Button gets one added, so the returned reference is always valid.
    if (!button) {
        button = &copy.addComponent<Button>();
    }
    // Drops any listeners that came with the template, so the new button runs only what its
    // creator adds.
    button->onClick.removeAllListeners();
    if (Text* label = copy.getComponentInChildren<Text>(true)) {
        label->text = title;
    }
    return *button;
}

// An empty callback gives a button that does nothing yet; the caller can add listeners through the
// returned reference.
Button& SettingsDebugWindow::addDirect(const std::string& title, std::function<void()> callback) {
    Button& button = CreateButton(title);
    if (callback) {
        button.onClick.addListener(std::move(callback));
    }
    return button;
}

Button& SettingsDebugWindow::addInput(const std::string& title, InputAction callback) {
    Button& button = CreateButton(title);
    SetupCustomWindow(button, std::move(callback));
    return button;
}

void SettingsDebugWindow::SetupCustomWindow(Button& button, InputAction callback) {
    // The button keeps its own callback and copies it at each tap, so it can be used repeatedly.
    // The latest tap decides which action confirmInput runs.
    button.onClick.addListener([this, callback = std::move(callback)] {
        setVisible(customInputWindow, true);
        if (customInput) {
            customInput->setText("");
            customInput->focus();
        }
        _currentInputAction = callback;
    });
}

// Returns null and drops the callback when there is no debug window, so callers must test the
// result before using the button.
Button* SettingsDebugWindow::AddDirectCustomDebug(const std::string& title, std::function<void()> callback) {
    SettingsDebugWindow* window = kitWindow();
    return window ? &window->addDirect(title, std::move(callback)) : nullptr;
}

Button* SettingsDebugWindow::AddInputCustomDebug(const std::string& title, InputAction callback) {
    SettingsDebugWindow* window = kitWindow();
    return window ? &window->addInput(title, std::move(callback)) : nullptr;
}

// Reads the whole text as one finite number or gives nothing. " +2.5 " is trimmed, loses its plus
// and yields 2.5; "2.5x", an empty text and "1e99", too large for a float, yield nullopt.
std::optional<float> SettingsDebugWindow::parseNumber(std::string_view text) {
    std::string_view s = trimSpaces(text);
    // from_chars does not accept a leading plus, so it is removed first.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    float value = 0;
#ifdef __cpp_lib_to_chars
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Reaching the end of the text is required as well, because from_chars stops without an error
    // at the first character that does not fit, such as the x in "2.5x".
    bool whole = error == std::errc() && end == s.data() + s.size();
#else
    // The browser build's standard library reads no floating-point numbers with from_chars yet.
    std::string copy(s);
    // strtof needs a terminated string, which a view does not promise, hence the copy. It sets end
    // to the first character it did not read.
    char* end = nullptr;
    value = std::strtof(copy.c_str(), &end);
    // strtof also reads hexadecimal, "inf" and "nan", which from_chars does not.
    bool whole = end == copy.c_str() + copy.size() && copy.find_first_of("xXiInN") == std::string::npos;
#endif
    // The empty test is needed for strtof: it reads nothing from an empty text, yet end then
    // equals the text's end and whole is true. isfinite rejects the infinity strtof returns on
    // overflow.
    if (s.empty() || !whole || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace lf
