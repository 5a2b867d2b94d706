/*
 * Taps through the kit's settings panel and checks its widgets along with the calls it makes on
 * the recording services. Values that the panel takes from the services, such as the languages and
 * the sample, are set before build, which creates the panel and runs its first frame. Tests with
 * parameters cover the screen shapes, the sets of language tables and the gap between two taps on
 * the version line.
 */
#include "content/kit/KitSettingsFixture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "kit/settings/LangSelector.hpp"
#include "kit/settings/SettingsDebugWindow.hpp"

namespace lf {
namespace {

using test::KitSettingsFixture;

// Reads the buttons in the order they appear under the list. The model button that the others are
// copied from is included, and its code is empty as long as it is not bound to a language.
std::vector<std::string> languageButtons(const SettingManager& panel) {
    std::vector<std::string> out;
    for (Transform* child : panel.langsContent->children()) {
        out.push_back(child->gameObject().getComponent<LangSelector>()->lang());
    }
    return out;
}

struct ScreenCase {
    int width, height;
    float weight;
};

class PanelScaler : public KitSettingsFixture, public testing::WithParamInterface<ScreenCase> {};

// Only a screen wider than it is tall gets the weight of 0.69. The square case of 1200 by 1200
// marks the boundary and stays at 0, like portrait.
TEST_P(PanelScaler, LandscapeScreensLeanTowardTheHeight) {
    build(GetParam().width, GetParam().height);
    EXPECT_FLOAT_EQ(panel->canvasScaler->matchWidthOrHeight, GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelScaler,
                         testing::Values(ScreenCase{1920, 1080, 0.69f}, ScreenCase{1080, 1920, 0},
                                         ScreenCase{1200, 1200, 0}));

TEST_F(KitSettingsFixture, VersionLineNamesAppAndKitAndTheSampleWhenThereIsOne) {
    build();
    std::string base = "v" + Device::appVersion() + "  sdk2.5.0";
    EXPECT_EQ(panel->tVersion->text, base);

    // The fixture owns the services, so the same object is handed to the second panel. The sample
    // has to be set before that panel is built.
    relaunch();
    services->sample = "1-blue";
    build();
    EXPECT_EQ(panel->tVersion->text, base + " (1-blue)");
}

TEST_F(KitSettingsFixture, ShowOpensThePanelAndTheCloseButtonOrTheBackdropClosesIt) {
    build();
    EXPECT_FALSE(panel->content->activeSelf());
    for (Button* closer : {panel->bClose, panel->bCloseBlackBG}) {
        panel->Show();
        ASSERT_TRUE(panel->content->activeInHierarchy());
        // Checked on every opening: the language list starts folded.
        EXPECT_FALSE(panel->langsContent->gameObject().activeSelf());
        // The tap helper presses the middle of an object, and the middle of the backdrop lies
        // behind the box. A point near the corner of the screen reaches the backdrop itself.
        if (closer == panel->bCloseBlackBG) {
            // The backdrop's visible edge, outside the box.
            engine->input().pressPointer({20, 20});
            engine->frameHeadless();
            engine->input().releasePointer();
        } else {
            tap(*closer);
        }
        EXPECT_FALSE(panel->content->activeSelf());
    }
    panel->Show();
    tap(*panel->bDataPrivacy);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"displayGDPR"}));
}

TEST_F(KitSettingsFixture, LanguageListHasEnglishFirstThenCopiesAndAChoiceRefreshesAndCloses) {
    build();
    panel->Show();
    ASSERT_TRUE(panel->bLang->gameObject().activeSelf());
    EXPECT_TRUE(panel->panelBts->activeSelf());
    EXPECT_EQ(panel->bLang->gameObject().getComponent<Image>()->sprite, "Sprites/I18n/EN");
    EXPECT_EQ(languageButtons(*panel), (std::vector<std::string>{"EN", "FR"}));
    // The list on the panel holds just the model button, although two buttons are on show.
    EXPECT_EQ(panel->langSelectors.size(), 1u) << "copies stay out of the list";

    tap(*panel->bLang);
    ASSERT_TRUE(panel->langsContent->gameObject().activeInHierarchy());
    // The first child is the model, bound to English, so index 1 is the first copy.
    auto* french = panel->langsContent->children()[1]->gameObject().getComponent<LangSelector>();
    EXPECT_EQ(french->icon->sprite, "Sprites/I18n/FR");
    tap(*french->bLang);
    EXPECT_EQ(services->calls, (std::vector<std::string>{"setLanguage FR"}));
    EXPECT_EQ(panel->bLang->gameObject().getComponent<Image>()->sprite, "Sprites/I18n/FR");
    EXPECT_FALSE(panel->langsContent->gameObject().activeSelf());
    // Choosing a language folds the list but leaves the panel open.
    EXPECT_TRUE(panel->content->activeSelf());
}

// The tables on offer, whether the language button shows, and the expected codes of the list's
// buttons. An empty string stands for the unbound model button.
struct LanguageCase {
    const char* name;
    std::vector<std::string> tables;
    bool languageButton;
    std::vector<std::string> buttons;
};

class LanguageTables : public KitSettingsFixture, public testing::WithParamInterface<LanguageCase> {};

// With no table or just one there is nothing to choose, so the language button and its row are
// hidden and no copies are made. With FR and DE both are copied, while the model stays unbound at
// the front.
TEST_P(LanguageTables, LanguageControlsFollowTheTables) {
    services->languages = GetParam().tables;
    build();
    EXPECT_EQ(panel->bLang->gameObject().activeSelf(), GetParam().languageButton);
    EXPECT_EQ(panel->panelBts->activeSelf(), GetParam().languageButton);
    EXPECT_EQ(languageButtons(*panel), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(Tables, LanguageTables,
                         testing::Values(LanguageCase{"none", {}, false, {""}},
                                         LanguageCase{"onlyEnglish", {"EN"}, false, {""}},
                                         // Without an English table the model button is never bound.
                                         LanguageCase{"noEnglish", {"FR", "DE"}, true, {"", "FR", "DE"}},
                                         LanguageCase{"three", {"EN", "FR", "DE"}, true, {"EN", "FR", "DE"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TapCase {
    double secondsApart;
    bool opens;
};

class VersionDoubleTap : public KitSettingsFixture, public testing::WithParamInterface<TapCase> {};

TEST_P(VersionDoubleTap, TwoQuickTapsOnTheVersionLineOpenTheDebugWindow) {
    build();
    // Moves the clock away from the start, so that the first tap is not itself taken as the second
    // of a pair.
    engine->runGameSeconds(2);
    panel->Show();
    tap(*panel->bVersion);
    EXPECT_FALSE(window->gameObject().activeSelf());
    // Unscaled time: a frozen game does not change what counts as quick.
    engine->time().timeScale = 0;
    // The gap is the length of the frame that delivers the second tap. The two cases lie on either
    // side of the 0.3 s limit: 0.25 s opens the window and 0.35 s does not.
    tap(*panel->bVersion, GetParam().secondsApart);
    EXPECT_EQ(window->gameObject().activeSelf(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Gaps, VersionDoubleTap, testing::Values(TapCase{0.25, true}, TapCase{0.35, false}));

} // namespace
} // namespace lf
