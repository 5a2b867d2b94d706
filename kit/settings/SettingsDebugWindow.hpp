#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"

namespace lf {

class Button;
class Dropdown;
class GameObject;
class InputField;
class SettingsKitServices;
class Transform;

// The testers' window behind the settings panel's version line. Every opening asks for the
// password; behind it sit the tool buttons (the kit's own first, then those any code adds), the
// A/B sample choice and a text-input window for tools that take a typed value.
class SettingsDebugWindow : public Component {
public:
    using InputAction = std::function<void(const std::string&)>;

    GameObject* pwdPopup = nullptr;
    InputField* pwdInput = nullptr;
    Button* bPwdCancel = nullptr;
    Button* bPwdOk = nullptr;
    GameObject* cheatsWindow = nullptr;
    Button* bClose = nullptr;
    // Builds one tool button; every tool button is a copy of it.
    Template pfDebugButton;
    Transform* cheatsContent = nullptr;
    Button* bMediationDebugger = nullptr;
    Button* bChooseAB = nullptr;
    GameObject* abInputWindow = nullptr;
    Dropdown* abDropdown = nullptr;
    Button* bAbCancel = nullptr;
    Button* bAbOk = nullptr;
    GameObject* customInputWindow = nullptr;
    InputField* customInput = nullptr;
    Button* bInputCancel = nullptr;
    Button* bInputOk = nullptr;
    std::shared_ptr<SettingsKitServices> services;

    // Wires every control and adds the kit's two tools; the settings panel calls it once.
    void Init();

    // Add a tool button to the window of the kit's settings panel; nullptr while there is no kit.
    static Button* AddDirectCustomDebug(const std::string& title, std::function<void()> callback);
    static Button* AddInputCustomDebug(const std::string& title, InputAction callback);

    Button& addDirect(const std::string& title, std::function<void()> callback);
    Button& addInput(const std::string& title, InputAction callback);
    // Makes the button ask for a line of text and pass it to the callback.
    void SetupCustomWindow(Button& button, InputAction callback);

    // A decimal number typed by a tester: surrounding spaces allowed, nothing else; finite only.
    static std::optional<float> parseNumber(std::string_view text);

protected:
    void onEnable() override;

private:
    Button& CreateButton(const std::string& title);
    void wirePasswordPopup();
    void checkPassword();
    void wireSampleChoice();
    void chooseSample();
    void wireInputWindow();
    void confirmInput();

    InputAction _currentInputAction;
};

} // namespace lf
