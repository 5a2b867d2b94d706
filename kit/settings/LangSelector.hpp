#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"

namespace lf {

class Button;
class Image;
class SettingsKitServices;
class Text;

// One language button of the kit's settings panel: shows the language's icon and, when tapped,
// switches the interface to it.
class LangSelector : public Component {
public:
    Button* bLang = nullptr;
    Image* icon = nullptr;
    // Optional: shows the language code beside the icon.
    Text* label = nullptr;
    std::shared_ptr<SettingsKitServices> services;

    // Binds the button to a language; the callback runs after the language was set.
    void Init(const std::string& code, std::function<void()> callback);
    const std::string& lang() const { return _lang; }

private:
    std::string _lang;
};

} // namespace lf
