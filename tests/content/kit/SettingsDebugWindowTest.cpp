/*
 * Works the debug window the way a tester would, from the double tap that opens it through the
 * password to the tools behind it. Each test builds the panel first, except the one that adds
 * tools with no kit present. The helpers build on each other: open leads to the password prompt,
 * unlock gets past it, and enter runs a tool that asks for text. Results are read from the
 * widgets, the engine's clock and device, and the calls recorded by the services.
 */
#include "kit/settings/SettingsDebugWindow.hpp"
#include "content/kit/KitSettingsFixture.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"

namespace lf {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlack{0, 0, 0, 1};

// The debug window opened by a tester: a double tap on the version line of the open panel.
class DebugWindow : public test::KitSettingsFixture {
protected:
    void open() {
        // A first tap within 0.3 s of the start would already count as a double tap.
        engine->runGameSeconds(1);
        panel->Show();
        tap(*panel->bVersion);
        // The second tap follows one frame of 1/60 s later, well within the limit for a double
        // tap.
        tap(*panel->bVersion);
        // A fatal assertion in a helper returns from the helper only; the calling test carries on
        // with the failure recorded.
        ASSERT_TRUE(window->gameObject().activeInHierarchy());
    }
    void unlock() {
        open();
        // Typed without tapping the field first, so this also relies on the field having the focus
        // as soon as the window opens.
        type(services->password);
        key(Keys::kReturn);
        ASSERT_TRUE(window->cheatsWindow->activeInHierarchy());
    }
    // The tool buttons' captions, top to bottom.
    std::vector<std::string> tools() const {
        // Follows the order of the children and also finds captions that are inactive, so the
        // tools can be listed before the window is unlocked.
        std::vector<std::string> out;
        for (Transform* child : window->cheatsContent->children()) {
            out.push_back(child->gameObject().getComponentInChildren<Text>(true)->text);
        }
        return out;
    }
    // Returns a reference, so there is no null to give back for an unknown title. The exception
    // makes GoogleTest report the test as failed.
    Button& tool(const std::string& title) {
        for (Transform* child : window->cheatsContent->children()) {
            if (child->gameObject().getComponentInChildren<Text>(true)->text == title) {
                return *child->gameObject().getComponent<Button>();
            }
        }
        throw std::runtime_error("no tool " + title);
    }
    // Opens a tool's text window, types the value and confirms with Enter.
    void enter(const std::string& title, const std::string& value) {
        // The tool has to be on screen to be tapped, so the window must be unlocked first.
        tap(tool(title));
        ASSERT_TRUE(window->customInputWindow->activeInHierarchy());
        type(value);
        key(Keys::kReturn);
        // Holds for refused values too: the input window closes whether or not the tool accepts
        // the text.
        EXPECT_FALSE(window->customInputWindow->activeSelf());
    }
    Color typedColor() const { return window->pwdInput->textComponent->color; }
};

TEST_F(DebugWindow, EveryOpeningAsksForThePasswordAgain) {
    build();
    unlock();
    EXPECT_FALSE(window->pwdPopup->activeSelf());
    tap(*window->bClose);
    EXPECT_FALSE(window->gameObject().activeSelf());

    open();
    EXPECT_TRUE(window->pwdPopup->activeSelf());
    EXPECT_FALSE(window->cheatsWindow->activeSelf());
    EXPECT_EQ(window->pwdInput->text(), "") << "the last password does not wait in the field";
    EXPECT_EQ(window->pwdInput->textComponent->text, "");
    // The pointer path: tap the field, type, tap OK.
    tap(*window->pwdInput);
    type(services->password);
    // The field shows one asterisk per character, while its own text keeps what was typed.
    EXPECT_EQ(window->pwdInput->textComponent->text, std::string(services->password.size(), '*'));
    tap(*window->bPwdOk);
    EXPECT_TRUE(window->cheatsWindow->activeSelf());
}

struct PasswordCase {
    const char* name;
    std::string password;
    std::string typed;
};

class WrongPassword : public DebugWindow, public testing::WithParamInterface<PasswordCase> {};

// The red colour marks the refused try and goes away with the next typed character, without a new
// confirmation.
TEST_P(WrongPassword, StaysLockedInRedUntilTypingTurnsItBlack) {
    services->password = GetParam().password;
    build();
    open();
    type(GetParam().typed);
    tap(*window->bPwdOk);
    EXPECT_TRUE(window->pwdPopup->activeSelf());
    EXPECT_FALSE(window->cheatsWindow->activeSelf());
    EXPECT_EQ(typedColor(), kRed);
    tap(*window->pwdInput);
    type("x");
    EXPECT_EQ(typedColor(), kBlack);
}

// The text must match exactly, so neither a trailing space nor a different case is forgiven. In
// the last case both sides are empty and would compare equal, yet the window has to stay locked.
INSTANTIATE_TEST_SUITE_P(Cases, WrongPassword,
                         testing::Values(PasswordCase{"trailingSpace", "tester-pass", "tester-pass "},
                                         PasswordCase{"otherCase", "tester-pass", "Tester-pass"},
                                         PasswordCase{"nothingTyped", "tester-pass", ""},
                                         PasswordCase{"emptyPasswordNeverUnlocks", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tester types again at once after a wrong password, whether Enter or OK confirmed it.
TEST_F(DebugWindow, AWrongPasswordKeepsTheFieldFocusedForTheNextTry) {
    build();
    open();
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "OK");
        type("wrong");
        if (byEnter) {
            key(Keys::kReturn);
        } else {
            tap(*window->bPwdOk);
        }
        EXPECT_EQ(typedColor(), kRed);
        EXPECT_TRUE(window->pwdInput->focused());
        // The refused text stays in the field, so five backspaces remove the five letters of
        // "wrong". That they arrive without a tap on the field also shows that the focus was kept.
        for (int i = 0; i < 5; ++i) {
            key(Keys::kBackspace);
        }
        EXPECT_EQ(window->pwdInput->text(), "");
    }
    type(services->password);
    key(Keys::kReturn);
    EXPECT_TRUE(window->cheatsWindow->activeSelf());
}

TEST_F(DebugWindow, EscapeOrCancelOnThePasswordClosesTheWindow) {
    build();
    open();
    // An unfinished password makes no difference: Escape closes the whole window, not just the
    // prompt.
    type("tes");
    key(Keys::kEscape);
    EXPECT_FALSE(window->gameObject().activeSelf());
    open();
    tap(*window->bPwdCancel);
    EXPECT_FALSE(window->gameObject().activeSelf());
}

TEST_F(DebugWindow, KitToolsComeFirstThenTheGamesInTheOrderAdded) {
    build();
    int direct = 0;
    std::vector<std::string> typed;
    // Tools can be added while the window is still locked, as long as the kit has been built. The
    // callbacks capture local variables by reference, so they must not run after this test ends.
    EXPECT_NE(SettingsDebugWindow::AddDirectCustomDebug("Finish Stage", [&] { ++direct; }), nullptr);
    SettingsDebugWindow::AddInputCustomDebug("Add Coins", [&](const std::string& t) { typed.push_back(t); });
    EXPECT_EQ(tools(), (std::vector<std::string>{"Change Interstitial Delay", "Change Timescale",
                                                 "Finish Stage", "Add Coins"}));
    unlock();
    tap(tool("Finish Stage"));
    EXPECT_EQ(direct, 1);
    enter("Add Coins", "250");
    EXPECT_EQ(typed, (std::vector<std::string>{"250"}));

    // The field starts empty each time; Escape and Cancel close without running the tool.
    tap(tool("Add Coins"));
    EXPECT_EQ(window->customInput->text(), "");
    type("9");
    key(Keys::kEscape);
    tap(tool("Add Coins"));
    tap(*window->bInputCancel);
    // Still just the "250" from before: the "9" was dropped by Escape, and Cancel passed nothing
    // on.
    EXPECT_EQ(typed.size(), 1u);
    EXPECT_FALSE(window->customInputWindow->activeSelf());
}

// No build call here on purpose of the check: without a kit there is no window to hold a button,
// so both calls return null.
TEST_F(DebugWindow, AddingToolsWithoutAKitDoesNothing) {
    EXPECT_EQ(SettingsDebugWindow::AddDirectCustomDebug("x", nullptr), nullptr);
    EXPECT_EQ(SettingsDebugWindow::AddInputCustomDebug("x", nullptr), nullptr);
}

TEST_F(DebugWindow, ConfirmingWithNoWaitingActionOnlyClosesTheInputWindow) {
    build();
    unlock();
    // Opened directly instead of through a tool, so OK finds no action to run.
    window->customInputWindow->setActive(true);
    tap(*window->bInputOk);
    EXPECT_FALSE(window->customInputWindow->activeSelf());
    EXPECT_TRUE(window->cheatsWindow->activeSelf());
}

TEST_F(DebugWindow, InterstitialDelayTakesNumbersOnly) {
    build();
    unlock();
    // Of the nine values three get through: 5, -1 and 1.5, the last despite the spaces around it.
    // The trailing letter in "2x" spoils the number, 1e39 is beyond the largest float of about
    // 3.4e38, and infinity and NaN are refused even though they can be parsed as floats.
    for (const char* value : {"5", "-1", "abc", "", "inf", "nan", "2x", "1e39", " 1.5 "}) {
        enter("Change Interstitial Delay", value);
    }
    EXPECT_EQ(services->delays, (std::vector<float>{5, -1, 1.5f}));
}

TEST_F(DebugWindow, TimeScaleFreezesAndResumesAndRefusesWhatIsNotAScale) {
    build();
    unlock();
    enter("Change Timescale", "0");
    EXPECT_EQ(engine->time().timeScale, 0);
    // A frame still runs at scale 0, but the game time must not move. The window itself keeps
    // taking input, or the scale could not be set back to 1 below.
    double frozen = engine->time().time;
    engine->frameHeadless();
    EXPECT_EQ(engine->time().time, frozen);
    // A negative scale is refused, unlike a negative delay above, and so is a comma as the decimal
    // sign. The scale stays at the 0 set before, which is what the loop checks.
    for (const char* refused : {"-1", "one", "1,5"}) {
        enter("Change Timescale", refused);
        EXPECT_EQ(engine->time().timeScale, 0) << refused;
    }
    enter("Change Timescale", "1");
    EXPECT_EQ(engine->time().timeScale, 1);
}

TEST_F(DebugWindow, WithoutSamplesTheSampleButtonIsGreyedOut) {
    build();
    EXPECT_FALSE(window->bChooseAB->interactable);
    unlock();
    // The button is on screen and receives the press but must not react to it.
    tap(*window->bChooseAB);
    EXPECT_FALSE(window->abInputWindow->activeSelf());
}

TEST_F(DebugWindow, ChoosingASampleErasesTheStoreThenStoresTheSampleThenQuits) {
    // Set before build, because the button is enabled only when there are samples.
    services->samples = {"blue", " red "};
    build();
    engine->prefs().setInt("coinCount", 500);
    unlock();
    tap(*window->bChooseAB);
    ASSERT_TRUE(window->abInputWindow->activeSelf());
    // The window puts "control" in front of the samples, which moves each of them up by one index.
    EXPECT_EQ(window->abDropdown->options, (std::vector<std::string>{"control", "blue", " red "}));
    tap(*window->bAbCancel);
    EXPECT_FALSE(window->abInputWindow->activeSelf());
    EXPECT_TRUE(services->calls.empty());

    tap(*window->bChooseAB);
    // Index 2 is " red ". The services' conversion trims the spaces and adds the prefix, which
    // gives the "1-red" expected below.
    window->abDropdown->setValue(2);
    EXPECT_FALSE(engine->device().quitRequested());
    tap(*window->bAbOk);
    // The order matters: erasing after the sample was stored would wipe it out again. The quit
    // comes on top of both and was not requested before OK.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"deleteAllData", "setPlayerSample 1-red"}));
    EXPECT_TRUE(engine->device().quitRequested());
}

TEST_F(DebugWindow, MediationDebuggerButtonOpensTheSdksDebugger) {
    build();
    unlock();
    tap(*window->bMediationDebugger);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"showMediationDebugger"}));
}

} // namespace
} // namespace lf
