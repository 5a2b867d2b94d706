#include "engine/ui/InputField.hpp"

#include "engine/core/Engine.hpp"
#include "engine/ui/Text.hpp"

namespace lf {

namespace {
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
} // namespace

void InputField::setText(std::string text) {
    if (characterLimit > 0 && static_cast<int>(text.size()) > characterLimit) {
        text.resize(characterLimit);
    }
    bool changed = text != text_;
    text_ = std::move(text);
    refreshShown();
    if (changed) {
        onValueChanged.invoke(text_);
    }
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
    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    t.resize(cut);
    setText(std::move(t));
}

void InputField::submit() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit.invoke(text_);
}

void InputField::onFrame() {
    if (!focused_) {
        return;
    }
    Input& input = engine().input();
    typeText(input.typedText());
    if (input.lastKey() == kBackspace) {
        backspace();
    } else if (input.lastKey() == kReturn) {
        submit();
    }
}

void InputField::refreshShown() {
    if (textComponent) {
        textComponent->text = isPassword ? std::string(text_.size(), '*') : text_;
    }
    if (placeholder) {
        placeholder->color.a = text_.empty() ? 0.5f : 0.0f;
    }
}

} // namespace lf
