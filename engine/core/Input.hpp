#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace lf {

class GameObject;

// Editing keys the front end reports; printable characters arrive as typed text instead.
namespace Keys {
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
} // namespace Keys

// One keyboard event of a frame, in the order it happened: typed text or an editing key.
struct KeyboardEvent {
    std::string text;
    int key = 0;
};

// The primary pointer (mouse or touch) and typed text, in canvas units with the origin at the
// bottom left. The front end (window or a test) feeds it before a frame; the frame consumes it.
class Input {
public:
    void pressPointer(Vec2 canvasPosition) {
        position_ = canvasPosition;
        pressedThisFrame_ = true;
        held_ = true;
    }
    void movePointer(Vec2 canvasPosition) { position_ = canvasPosition; }
    void releasePointer() { held_ = false; }
    void typeText(std::string_view text) {
        if (text.empty()) {
            return;
        }
        typed_ += text;
        if (!keyboard_.empty() && keyboard_.back().key == 0) {
            keyboard_.back().text += text;
        } else {
            keyboard_.push_back({std::string(text), 0});
        }
    }
    void pressKey(int key) {
        lastKey_ = key;
        keyboard_.push_back({{}, key});
    }

    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    const std::string& typedText() const { return typed_; }
    int lastKey() const { return lastKey_; }
    // Everything typed and pressed this frame, in order, so "ab", Backspace, "c" reads "ac".
    const std::vector<KeyboardEvent>& keyboardEvents() const { return keyboard_; }

    // The object whose button the pointer holds down, for its pressed look.
    std::weak_ptr<GameObject> pressedObject;

    // Called by the engine once the frame has consumed this frame's events.
    void endFrame() {
        pressedThisFrame_ = false;
        typed_.clear();
        lastKey_ = 0;
        keyboard_.clear();
    }

private:
    Vec2 position_;
    bool pressedThisFrame_ = false;
    bool held_ = false;
    std::string typed_;
    int lastKey_ = 0;
    std::vector<KeyboardEvent> keyboard_;
};

} // namespace lf
