#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/UiEvent.hpp"

namespace lf {

class Text;

// A one-line text input. While focused it takes the keyboard's text; Enter ends the edit.
class InputField : public Component {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    bool isPassword = false;
    int characterLimit = 0; // 0: none
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool focused() const { return focused_; }
    void focus() { focused_ = interactable; }
    void typeText(std::string_view typed);
    void backspace();
    void submit();

protected:
    void onFrame() override;

private:
    void refreshShown();
    std::string text_;
    bool focused_ = false;
};

} // namespace lf
