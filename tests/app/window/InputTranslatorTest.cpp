/*
 * Builds SDL events by hand and feeds them to an InputTranslator, then checks what reached the
 * Input or which WindowSignal came back. Pointer events pass through the letterbox, so positions
 * are expected in canvas units with y pointing up. The translator remembers which finger leads
 * from one event to the next, so the order of the events within a test matters. Window events are
 * checked by a table of cases on the same fixture.
 */
#include <cstring>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/window/InputTranslator.hpp"
#include "app/window/Letterbox.hpp"
#include "engine/core/Input.hpp"

namespace lf {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike mouse positions, which
// are in window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// A high-DPI window with bars left and right: 600x480 points, 1200x960 pixels.
class InputTranslatorTest : public testing::Test {
protected:
    WindowSignal feed(const SDL_Event& e) { return translator.handle(e, input, letterbox, windowSize); }

    InputTranslator translator;
    Input input;
    // The 540 x 960 canvas fits at scale 1 and starts at pixel (1200 - 540) / 2 = 330. Window
    // point (300, 240) is pixel (600, 480), which gives canvas x 600 - 330 = 270 and y 960 - 480 =
    // 480.
    Letterbox letterbox{{1200, 960}};
    Vec2 windowSize{600, 480};
};

TEST_F(InputTranslatorTest, MousePressMoveReleaseDriveThePrimaryPointerInCanvasUnits) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 240));
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_NEAR(input.pointerPosition().x, 270, 0.5f);
    EXPECT_NEAR(input.pointerPosition().y, 480, 0.5f);

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 480;
    feed(move);
    EXPECT_NEAR(input.pointerPosition().y, 0, 0.5f);

    feed(mouseButton(SDL_MOUSEBUTTONUP, 300, 480));
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(InputTranslatorTest, OnlyTheLeftButtonAndRealMiceCount) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 240, 0, SDL_BUTTON_RIGHT));
    // SDL marks mouse events it makes up from touches with this id. Taking them as well would
    // count a finger twice, once as touch and once as mouse.
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 240, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(input.pointerPressedThisFrame());
}

TEST_F(InputTranslatorTest, FirstFingerIsThePointerUntilItLifts) {
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_NEAR(input.pointerPosition().x, 270, 0.5f);
    // A quarter down the 960 pixels is row 240, and 960 - 240 = 720 with y turned over.
    EXPECT_NEAR(input.pointerPosition().y, 720, 0.5f);
    // Ends the frame so that the press is no longer new while the pointer stays held. Without it
    // the check after the second finger would still see the first finger's press.
    input.endFrame();

    // A second finger neither presses nor moves the pointer, nor releases it.
    feed(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    feed(finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));
    feed(finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_NEAR(input.pointerPosition().x, 270, 0.5f);

    feed(finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
    EXPECT_FALSE(input.pointerHeld());
    // The lift carries a position too, and the pointer ends there: 1.0 is the bottom edge, canvas
    // y 0.
    EXPECT_NEAR(input.pointerPosition().y, 0, 0.5f);

    feed(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
    EXPECT_TRUE(input.pointerPressedThisFrame()) << "after the first finger lifted, the next one leads";
}

TEST_F(InputTranslatorTest, ReleasingAllFreesThePointerAndTheFinger) {
    feed(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Finger 7 never sends its own lift here. If the translator went on remembering it, finger 9
    // would be taken for a second finger and ignored.
    translator.releaseAll(input);
    EXPECT_FALSE(input.pointerHeld());
    input.endFrame();
    feed(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    EXPECT_TRUE(input.pointerPressedThisFrame()) << "a new finger leads once the old one was let go";
}

TEST_F(InputTranslatorTest, TextAndEditingKeysReachTheInput) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL delivers typed text as UTF-8 in a fixed array inside the event. These are three bytes
    // for two characters, plus the closing zero.
    std::strcpy(text.text.text, "h\xC3\xA9");
    feed(text);
    EXPECT_EQ(input.typedText(), "h\xC3\xA9");
    feed(key(SDLK_BACKSPACE));
    EXPECT_EQ(input.lastKey(), InputTranslator::kBackspace);
    feed(key(SDLK_RETURN));
    EXPECT_EQ(input.lastKey(), InputTranslator::kReturn);
    feed(key(SDLK_KP_ENTER));
    EXPECT_EQ(input.lastKey(), InputTranslator::kReturn);
    feed(key(SDLK_ESCAPE));
    EXPECT_EQ(input.lastKey(), InputTranslator::kEscape);
}

struct SignalCase {
    const char* name;
    SDL_Event event;
    WindowSignal expected;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WindowSignals : public InputTranslatorTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(WindowSignals, WindowEventsBecomeLoopSignals) {
    EXPECT_EQ(feed(GetParam().event), GetParam().expected);
}

SDL_Event quitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    InputTranslator, WindowSignals,
    testing::Values(
        SignalCase{"quit", quitEvent(), WindowSignal::Quit},
        SignalCase{"close", windowEvent(SDL_WINDOWEVENT_CLOSE), WindowSignal::Quit},
        SignalCase{"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowSignal::Hidden},
        SignalCase{"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), WindowSignal::Shown},
        SignalCase{"focusLost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowSignal::FocusLost},
        SignalCase{"focusGained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowSignal::FocusGained},
        SignalCase{"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowSignal::Redraw},
        SignalCase{"mouseIsNoSignal", mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), WindowSignal::None}),
    [](const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

} // namespace
} // namespace lf
