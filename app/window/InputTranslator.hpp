#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"

union SDL_Event;

namespace lf {

class Letterbox;

// What a window event means for the main loop beyond the input it fed.
enum class WindowSignal { None, Quit, Hidden, Shown, FocusLost, FocusGained, Redraw };

// Turns SDL events into the engine's input: the left mouse button and the first finger down are
// the one primary pointer (in canvas units), typed text goes to typeText, Backspace, Return and
// Escape to pressKey. Mouse events SDL makes up from touches are dropped, so a tap counts once.
class InputTranslator {
public:
    static constexpr int kBackspace = Keys::kBackspace;
    static constexpr int kReturn = Keys::kReturn;
    static constexpr int kEscape = Keys::kEscape;

    // windowSize is in window coordinates, the ones mouse events use.
    WindowSignal handle(const SDL_Event& event, Input& input, const Letterbox& letterbox, Vec2 windowSize);
    // Lets go of the pointer, as when the window loses the mouse and fingers.
    void releaseAll(Input& input);

private:
    WindowSignal windowEvent(const SDL_Event& event);
    std::optional<int64_t> finger_;
};

} // namespace lf
