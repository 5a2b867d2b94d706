#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.hpp"

namespace lf {

class GameObject;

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
    void typeText(std::string_view text) { typed_ += text; }
    void pressKey(int key) { lastKey_ = key; }

    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    const std::string& typedText() const { return typed_; }
    int lastKey() const { return lastKey_; }

    // The object whose button the pointer holds down, for its pressed look.
    std::weak_ptr<GameObject> pressedObject;

    // Called by the engine once the frame has consumed this frame's events.
    void endFrame() {
        pressedThisFrame_ = false;
        typed_.clear();
        lastKey_ = 0;
    }

private:
    Vec2 position_;
    bool pressedThisFrame_ = false;
    bool held_ = false;
    std::string typed_;
    int lastKey_ = 0;
};

} // namespace lf
