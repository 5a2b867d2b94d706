#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/UiEvent.hpp"

namespace lf {

class Text;

// A one-line text input. A tap (or focus()) starts an edit; while focused it takes the keyboard:
// typed text, Backspace, Enter confirms (onSubmit), Escape cancels (onCancel). Either ends the edit,
// as does a tap elsewhere (onEndEdit). Only one field holds the focus at a time; hiding drops it.
class InputField : public Component {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    // Shows one '*' per character; the text itself is only readable through text().
    bool isPassword = false;
    int characterLimit = 0; // 0: none
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;
    UiEvent<> onCancel;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    bool focused() const { return focused_; }
    // Takes the focus from any other field; does nothing when hidden or not interactable.
    void focus();
    void typeText(std::string_view typed);
    void backspace();
    // Enter: ends the edit and confirms it.
    void submit();
    // Escape: ends the edit without confirming.
    void cancel();
    // Ends the edit (a tap elsewhere).
    void deactivate();

protected:
    void onDisable() override { focused_ = false; }

private:
    void refreshShown();
    std::string text_;
    bool focused_ = false;
};

} // namespace lf
