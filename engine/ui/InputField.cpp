/*
 * Edits one line of UTF-8 text and reports the edit's stages through events. Typing and backspace
 * both build a new string and go through setText, the one place that applies the limit and fires
 * onValueChanged. submit, cancel and deactivate act only on a focused field, and each fires
 * onEndEdit.
 */
#include "engine/ui/InputField.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"

namespace lf {

namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx.
bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) {
        n += continuationByte(c) ? 0 : 1;
    }
    return n;
}

} // namespace

void InputField::setText(std::string text) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) {
        size_t cut = static_cast<size_t>(characterLimit);
        // The limit counts bytes. With a limit of 4, three ASCII letters and a two-byte character
        // make 5 bytes; text[4] is a continuation byte, so the cut moves back to 3.
        while (cut > 0 && continuationByte(text[cut])) {
            --cut;
        }
        text.resize(cut);
    }
    bool changed = text != text_;
    text_ = std::move(text);
    refreshShown();
    if (changed) {
        onValueChanged.invoke(text_);
    }
}

void InputField::focus() {
    // Checked through the object: a parent's switch-on hook may focus a field not yet switched on.
    if (!interactable || !enabled() || !gameObject().activeInHierarchy() || focused_) {
        return;
    }
    for (InputField* other : engine().findComponents<InputField>()) {
        if (other != this && other->focused()) {
            // Runs the other field's onEndEdit before this field takes the focus.
            other->deactivate();
        }
    }
    focused_ = true;
}

void InputField::typeText(std::string_view typed) {
    if (!focused_ || typed.empty()) {
        return;
    }
    setText(text_ + std::string(typed));
}

void InputField::backspace() {
    if (!focused_ || text_.empty()) {
        return;
    }
    std::string t = text_;
    // Drop a whole UTF-8 character, not a byte of one.
    size_t cut = t.size() - 1;
    while (cut > 0 && continuationByte(t[cut])) {
        --cut;
    }
    t.resize(cut);
    setText(std::move(t));
}

void InputField::submit() {
    if (!focused_) {
        return;
    }
    // Cleared before the events, so a listener can focus this field again and keep that focus.
    focused_ = false;
    onEndEdit.invoke(text_);
    onSubmit.invoke(text_);
}

void InputField::cancel() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit.invoke(text_);
    onCancel.invoke();
}

void InputField::deactivate() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::refreshShown() {
    if (textComponent) {
        textComponent->text = isPassword ? std::string(characterCount(text_), '*') : text_;
    }
    if (placeholder) {
        placeholder->color.a = text_.empty() ? 0.5f : 0.0f;
    }
}

} // namespace lf
