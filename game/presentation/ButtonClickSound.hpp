#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace lf {

class Button;
class SoundManager;

// Makes the button on the same object click audibly, besides whatever else it does.
class ButtonClickSound : public Component {
public:
    void OnButtonClick(const std::string& message);
    // Fires the button's click as a press would: every listener runs.
    void ClickMyButton();

protected:
    void onStart() override;

private:
    Button* myButton = nullptr;
    SoundManager* soundManager = nullptr;
};

} // namespace lf
