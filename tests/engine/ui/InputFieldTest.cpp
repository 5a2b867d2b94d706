/*
 * Drives two text fields with taps, typed text and keys, then checks focus, the edited text and
 * the submit, cancel and end-edit events. The helpers type and key only hand input to the engine,
 * and the focused field takes it during the next headless frame, so a test must run a frame before
 * it reads the result. A tap runs its own frame between press and release.
 */
#include <string>
#include <vector>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// Two text inputs on a canvas, driven as a tester would: taps through the pointer, keys through
// the input the window feeds.
class TextInput : public test::EngineFixture {
protected:
    TextInput() {
        canvas = &engine->createObject("canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<RectTransform>().stretch();
        first = &makeField("first", {100, 100});
        second = &makeField("second", {100, 300});
    }

    // The field is centred on the given point, measured from the canvas corner. With {100, 100}
    // and a size of 160 by 50 it covers x 20 to 180 and y 75 to 125, so a tap at the same numbers
    // hits it and misses the other field.
    InputField& makeField(const char* name, Vec2 at) {
        auto& o = engine->createObject(name, &canvas->transform());
        o.addComponent<RectTransform>().place({0, 0}, at, {160, 50});
        o.addComponent<Image>();
        auto& shown = engine->createObject(std::string(name) + " text", &o.transform());
        shown.addComponent<RectTransform>().stretch();
        auto& field = o.addComponent<InputField>();
        field.textComponent = &shown.addComponent<Text>();
        return field;
    }

    // The frame has to run while the pointer is down, so that the press is handled and the focus
    // has changed by the time this returns.
    void tap(Vec2 p) {
        engine->input().pressPointer(p);
        engine->frameHeadless();
        engine->input().releasePointer();
    }
    void type(std::string_view text) { engine->input().typeText(text); }
    void key(int k) { engine->input().pressKey(k); }
    void frame() { engine->frameHeadless(); }

    GameObject* canvas = nullptr;
    InputField* first = nullptr;
    InputField* second = nullptr;
};

TEST_F(TextInput, TapFocusesThenKeysEditInTheOrderTheyCameAndEnterConfirms) {
    std::vector<std::string> submitted;
    first->onSubmit.addListener([&](const std::string& t) { submitted.push_back(t); });
    // The frame uses up this text before the tap, so it cannot turn up in the field later, once it
    // has the focus.
    type("ignored");
    frame();
    EXPECT_EQ(first->text(), "") << "an unfocused field takes no keys";

    tap({100, 100});
    ASSERT_TRUE(first->focused());
    // All three inputs wait for one frame. In order they give "ab", "a", then "ac\xC3\xA9";
    // applying all the text before the Backspace would leave "abc".
    type("ab");
    key(Keys::kBackspace);
    type("c\xC3\xA9");
    frame();
    EXPECT_EQ(first->text(), "ac\xC3\xA9");
    // The last character is two bytes long, so removing one byte would leave broken UTF-8 behind.
    key(Keys::kBackspace);
    frame();
    EXPECT_EQ(first->text(), "ac") << "Backspace removes a whole character";

    // Enter and the z share a frame, so the field has to stop taking input partway through it.
    key(Keys::kReturn);
    type("z");
    frame();
    EXPECT_FALSE(first->focused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"ac"}));
    EXPECT_EQ(first->text(), "ac") << "keys after Enter are not typed into the field";
}

TEST_F(TextInput, EscapeCancelsWithoutConfirming) {
    int cancels = 0, submits = 0;
    first->onCancel.addListener([&] { ++cancels; });
    first->onSubmit.addListener([&](const std::string&) { ++submits; });
    tap({100, 100});
    type("12");
    key(Keys::kEscape);
    frame();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(submits, 0);
    EXPECT_FALSE(first->focused());
}

TEST_F(TextInput, OneFieldHoldsTheFocusAndATapElsewhereEndsTheEdit) {
    std::vector<std::string> ended;
    first->onEndEdit.addListener([&](const std::string& t) { ended.push_back(t); });
    tap({100, 100});
    type("x");
    frame();
    tap({100, 300});
    EXPECT_FALSE(first->focused());
    EXPECT_TRUE(second->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"x"}));

    first->focus();
    EXPECT_FALSE(second->focused()) << "focusing from code takes the focus too";
    // This point lies outside both fields.
    tap({400, 800});
    EXPECT_FALSE(first->focused()) << "a tap on nothing ends the edit";
}

TEST_F(TextInput, HidingDropsTheFocusAndAListenerFocusingAnotherFieldGetsNoLeftoverKeys) {
    tap({100, 100});
    first->gameObject().setActive(false);
    // No frame runs after the hiding, so the focus must go at once.
    EXPECT_FALSE(first->focused());
    first->gameObject().setActive(true);
    first->focus();
    // The listener moves the focus while "late" is still waiting in the same frame; that text must
    // be dropped, not passed on to the second field.
    first->onSubmit.addListener([&](const std::string&) { second->focus(); });
    key(Keys::kReturn);
    type("late");
    frame();
    EXPECT_TRUE(second->focused());
    EXPECT_EQ(second->text(), "");
}

TEST_F(TextInput, PasswordShowsOneStarPerCharacter) {
    first->isPassword = true;
    // These are three characters in five bytes, so counting bytes would show five stars.
    first->setText("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(first->textComponent->text, "***");
    EXPECT_EQ(first->text(), "\xC3\xA9t\xC3\xA9");
}

} // namespace
} // namespace lf
