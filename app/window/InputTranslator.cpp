/*
 * Merges mouse and touch events into one pointer on Input and hands window changes back to the
 * caller as a signal. Positions pass through the letterbox before Input sees them. finger_ holds
 * the finger that owns the pointer, from its touch until it lifts or releaseAll is called, and
 * other fingers are ignored meanwhile. Events that feed the input return None.
 */
#include "app/window/InputTranslator.hpp"

#include <SDL2/SDL.h>

#include "app/window/Letterbox.hpp"
#include "engine/core/Input.hpp"

namespace lf {

WindowSignal InputTranslator::windowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return WindowSignal::Quit;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return WindowSignal::Hidden;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        return WindowSignal::Shown;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return WindowSignal::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return WindowSignal::FocusGained;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        return WindowSignal::Redraw;
    default:
        return WindowSignal::None;
    }
}

// Forgetting the finger lets the next touch take the pointer. Later motion or lift events of the
// old finger then match nothing and are ignored.
void InputTranslator::releaseAll(Input& input) {
    finger_.reset();
    input.releasePointer();
}

WindowSignal InputTranslator::handle(const SDL_Event& event, Input& input, const Letterbox& letterbox,
                                     Vec2 windowSize) {
    auto mouseAt = [&](int x, int y) {
        return letterbox.windowToCanvas({static_cast<float>(x), static_cast<float>(y)}, windowSize);
    };
    // SDL reports touches as fractions of the window, so they are scaled to window coordinates
    // first: 0.5 in a window 800 wide becomes 400.
    auto fingerAt = [&](float x, float y) {
        return letterbox.windowToCanvas({x * windowSize.x, y * windowSize.y}, windowSize);
    };
    switch (event.type) {
    case SDL_QUIT:
        return WindowSignal::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        return WindowSignal::Hidden;
    case SDL_APP_DIDENTERFOREGROUND:
        return WindowSignal::Shown;
    case SDL_WINDOWEVENT:
        return windowEvent(event);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.pressPointer(mouseAt(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID) {
            input.movePointer(mouseAt(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            // The release carries no position, so the pointer is moved to where the button came up
            // first.
            input.movePointer(mouseAt(event.button.x, event.button.y));
            input.releasePointer();
        }
        break;
    case SDL_FINGERDOWN:
        // A second finger must not restart the press while the first is still down.
        if (!finger_) {
            finger_ = event.tfinger.fingerId;
            input.pressPointer(fingerAt(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        // An empty finger_ equals no id, so this also rejects motion when no finger owns the
        // pointer.
        if (finger_ == event.tfinger.fingerId) {
            input.movePointer(fingerAt(event.tfinger.x, event.tfinger.y));
        }
        break;
    case SDL_FINGERUP:
        if (finger_ == event.tfinger.fingerId) {
            input.movePointer(fingerAt(event.tfinger.x, event.tfinger.y));
            input.releasePointer();
            finger_.reset();
        }
        break;
    case SDL_TEXTINPUT:
        input.typeText(event.text.text);
        break;
    case SDL_KEYDOWN:
        // Only these keys are passed on; characters arrive through SDL_TEXTINPUT instead.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            input.pressKey(kBackspace);
        } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            input.pressKey(kReturn);
        } else if (event.key.keysym.sym == SDLK_ESCAPE) {
            input.pressKey(kEscape);
        }
        break;
    default:
        break;
    }
    return WindowSignal::None;
}

} // namespace lf
