/*
 * Boots a stage and drives its menus, settings switches and sound sources through the same methods
 * and buttons a player would reach. Settings live in the stored preferences: the toggles write
 * them, and the switches, haptics and audio volumes are checked against them. Values stored before
 * boot test what a scene start reads, while values stored after it test the toggles. Panels, tabs
 * and music change over time, so the checks either wait out a transition or look into the middle
 * of it on purpose.
 */
#include "engine/audio/AudioSource.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/ButtonClickSound.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

using MenusAndSound = test::GameFixture;

// The order of the switches is fixed: 0 is sound, 1 vibration and 2 music. An index past the end
// throws instead of reading outside the list.
UIManager::SettingMenuUI& switchAt(int index) {
    return UIManager::instance->settingMenuUIs.at(index);
}

TEST_F(MenusAndSound, TogglesFlipTheStoredValueAndRedrawTheirSwitch) {
    struct Case {
        const char* key;
        bool stored;
        int storedValue;
        int expected;
        int index;
        void (GameManager::*toggle)();
    };
    // A toggle treats any value other than 0 as on and writes 0 for it, so 5 and 2 both become 0.
    // A stored 0 or an absent key becomes 1.
    const Case cases[] = {
        {"sound", false, 0, 1, 0, &GameManager::ToggleSound},
        {"sound", true, 5, 0, 0, &GameManager::ToggleSound},
        {"sound", true, 0, 1, 0, &GameManager::ToggleSound},
        {"vibration", true, 1, 0, 1, &GameManager::ToggleVibration},
        {"vibration", true, 0, 1, 1, &GameManager::ToggleVibration},
        {"music", true, 1, 0, 2, &GameManager::ToggleMusic},
        {"music", true, 2, 0, 2, &GameManager::ToggleMusic},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.storedValue));
        if (c.stored) {
            prefs().setInt(c.key, c.storedValue);
        } else {
            // Deleting the key, rather than storing 0, makes the toggle meet a setting that was
            // never saved.
            prefs().deleteKey(c.key);
        }
        (GameManager::instance->*c.toggle)();
        EXPECT_EQ(prefs().getInt(c.key), c.expected);
        // The handle and the fill are animated, so their resting values can be compared only after
        // the animation has run out.
        engine->runGameSeconds(0.3);
        bool on = c.expected == 1;
        EXPECT_EQ(switchAt(c.index).handleText->text, on ? "ON" : "OFF");
        EXPECT_FLOAT_EQ(switchAt(c.index).handle->anchoredPosition.x, on ? 30.0f : -30.0f);
        EXPECT_FLOAT_EQ(switchAt(c.index).fillOnBack->alpha(), on ? 1.0f : 0.0f);
        // The vibration switch also has to reach the haptics device, not just the store and the
        // drawing.
        if (c.index == 1) {
            EXPECT_EQ(engine->haptics().enabled(), on);
        }
    }
}

// Drawing is stricter than toggling: a stored 2 is drawn as off, although a toggle would take it
// for on. The text is right at once, while the fill still has to fade to its final alpha.
TEST_F(MenusAndSound, SwitchesAreDrawnFromTheStoreAtSceneStartFadingFromTheOppositeAlpha) {
    prefs().setInt("sound", 2);
    prefs().setInt("vibration", 1);
    prefs().setInt("music", 1);
    boot();
    EXPECT_EQ(switchAt(0).handleText->text, "OFF") << "only a stored 1 draws a switch as on";
    EXPECT_EQ(switchAt(1).handleText->text, "ON");
    EXPECT_LT(switchAt(1).fillOnBack->alpha(), 0.5f) << "the fade starts from the opposite alpha";
    EXPECT_GT(switchAt(0).fillOnBack->alpha(), 0.5f);
    engine->runGameSeconds(0.3);
    EXPECT_FLOAT_EQ(switchAt(1).fillOnBack->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(switchAt(0).fillOnBack->alpha(), 0.0f);
    EXPECT_TRUE(engine->haptics().enabled());
}

// Two panels fade at the same time to different alphas, 0.85 and 1, so neither fade may replace
// the other. A panel nobody asked for stays inactive.
TEST_F(MenusAndSound, PanelsFadeToTheirAlpha) {
    boot();
    UIManager& ui = *UIManager::instance;
    EXPECT_FALSE(ui.settingsPanel->gameObject().activeSelf());
    ui.ActivateSettingsPanel();
    GameManager::instance->GameOver();
    engine->runGameSeconds(0.3);
    EXPECT_TRUE(ui.settingsPanel->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui.settingsPanel->alpha(), 0.85f);
    EXPECT_FLOAT_EQ(ui.gameOverPanel->alpha(), 1.0f);
    EXPECT_FALSE(ui.levelCompletePanel->gameObject().activeSelf());
}

TEST_F(MenusAndSound, BottomTabsEndSelectedTogetherEvenWhenReselected) {
    boot();
    UIManager& ui = *UIManager::instance;
    // Goes over every tab, not just the selected one, because a selection must also shrink,
    // recolour and hide the parts of the tab that was selected before.
    auto check = [&](int selected) {
        for (int i = 0; i < static_cast<int>(ui.mainMenuBottomUIs.size()); ++i) {
            auto& tab = ui.mainMenuBottomUIs[i];
            bool on = i == selected;
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(tab.buttonRectTransform->sizeDelta.y, on ? 175.0f : 150.0f);
            EXPECT_FLOAT_EQ(tab.iconImage->transform().localScale().x, on ? 1.1f : 1.0f);
            EXPECT_EQ(tab.buttonImage->color, on ? ui.bottomMenuOnColor : ui.bottomMenuOffColor);
            EXPECT_EQ(tab.panelToActivate->gameObject().activeSelf(), on);
            EXPECT_EQ(tab.buttonNameText->gameObject().activeSelf(), on);
            EXPECT_EQ(tab.highlightImage->gameObject().activeSelf(), on);
        }
    };
    // No tab has been chosen yet, so this checks that the scene itself opens on tab 1.
    engine->runGameSeconds(0.2);
    check(1);
    ui.EnableBottomPanelNumber(2);
    EXPECT_FLOAT_EQ(ui.currentTransitionDuration(), 0.1f) << "the selected tab's transition starts last";
    // Stops inside the transition, where a height strictly between 150 and 175 proves that the tab
    // grows gradually rather than jumping.
    frames(3);
    float midway = ui.mainMenuBottomUIs[2].buttonRectTransform->sizeDelta.y;
    EXPECT_GT(midway, 150.0f);
    EXPECT_LT(midway, 175.0f);
    engine->runGameSeconds(0.2);
    check(2);
    // Choosing the tab that is already selected must bring it back to the selected look, not leave
    // it shrunk or its page hidden.
    ui.EnableBottomPanelNumber(2);
    engine->runGameSeconds(0.2);
    check(2);
}

// Whichever tab is selected, its page (and every other page) stands wholly above it.
TEST_F(MenusAndSound, NoPageReachesDownBehindTheSelectedTab) {
    boot();
    UIManager& ui = *UIManager::instance;
    for (int selected = 0; selected < static_cast<int>(ui.mainMenuBottomUIs.size()); ++selected) {
        ui.EnableBottomPanelNumber(selected);
        engine->runGameSeconds(0.2);
        // Measured once the transition is over, because the selected tab grows from 150 to 175 and
        // the pages have to clear its full height.
        float tabTop = ui.mainMenuBottomUIs[selected].buttonRectTransform->worldRect().max.y;
        for (const auto& tab : ui.mainMenuBottomUIs) {
            SCOPED_TRACE(tab.name + " with tab " + std::to_string(selected) + " selected");
            EXPECT_GE(tab.panelToActivate->worldRect().min.y, tabTop - 0.01f);
        }
    }
}

TEST_F(MenusAndSound, SoundSettingMutesEffectSourcesButNotTheMusic) {
    prefs().setInt("sound", 0);
    boot();
    SoundManager& sm = *SoundManager::instance;
    ASSERT_FALSE(sm.allAudioSource.empty());
    // The music source must stay out of this list, or the sound setting would silence the music as
    // well.
    for (AudioSource* s : sm.allAudioSource) {
        EXPECT_NE(s, sm.musicAudioSource);
        EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    }
    EXPECT_FLOAT_EQ(sm.musicAudioSource->volume(), 0.2f);
    // With the setting off nothing reaches the source, and a null clip is accepted.
    sm.PlaySoundEffect(nullptr, 1);
    EXPECT_EQ(sm.sound->oneShotCount(), 0);
}

TEST_F(MenusAndSound, EffectsGoToTheBackupSourceWhileThePrimaryPlays) {
    boot();
    SoundManager& sm = *SoundManager::instance;
    sm.PlaySoundEffect(sm.levelCompleteSound, 1);
    // No frame passes between the two calls, so the first effect is still playing and the second,
    // with its own scale of 0.8, has to go to the other source.
    sm.PlaySoundEffect(sm.buttonClickSound, 0.8f);
    EXPECT_EQ(sm.sound->oneShotCount(), 1);
    EXPECT_EQ(sm.backupSound->oneShotCount(), 1);
    EXPECT_FLOAT_EQ(sm.backupSound->lastOneShotScale(), 0.8f);
}

TEST_F(MenusAndSound, MusicToggleAndCrossFade) {
    boot();
    SoundManager& sm = *SoundManager::instance;
    AudioSource& music = *sm.musicAudioSource;
    // An unusual volume shows that switching the music back on sets 0.2 and does not restore what
    // was there before the switch-off.
    music.setVolume(0.6f);
    GameManager::instance->ToggleMusic();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.0f);
    GameManager::instance->ToggleMusic();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.volume(), 0.2f);

    // The checks fall at 0.25 s in the fade-out, at 0.75 s in the fade-in with the new clip, and
    // at 1.25 s after the end of both.
    sm.StartMusicNumber(0);
    engine->runGameSeconds(0.25);
    EXPECT_LT(music.volume(), 0.2f);
    EXPECT_EQ(music.clip, sm.inGameMusic) << "the clip changes only after the fade-out";
    engine->runGameSeconds(0.5);
    EXPECT_EQ(music.clip, sm.mainMenuMusic);
    EXPECT_LT(music.volume(), 0.2f);
    engine->runGameSeconds(0.5);
    EXPECT_FLOAT_EQ(music.volume(), 0.2f);
    EXPECT_TRUE(music.isPlaying());

    // An index outside 0 and 1 is only logged. The wait is long enough for a clip change to have
    // happened if a fade had been started.
    sm.StartMusicNumber(2);
    EXPECT_TRUE(engine->log().contains(
        "Invalid music number! Please choose a valid index (0 for main menu, 1 for in-game)."));
    engine->runGameSeconds(1.2);
    EXPECT_EQ(music.clip, sm.mainMenuMusic);
}

TEST_F(MenusAndSound, MenuButtonsClickAudiblyBesidesTheirAction) {
    boot();
    auto* settingsButton = engine->findObject("SettingsButton");
    ASSERT_NE(settingsButton, nullptr);
    SoundManager& sm = *SoundManager::instance;
    // One click has to do both things at once: open the panel and play the click at 0.8.
    settingsButton->getComponent<Button>()->click();
    EXPECT_TRUE(UIManager::instance->settingsPanel->gameObject().activeSelf());
    EXPECT_EQ(sm.sound->oneShotCount(), 1);
    EXPECT_EQ(sm.sound->lastOneShotClip(), sm.buttonClickSound.get());
    EXPECT_FLOAT_EQ(sm.sound->lastOneShotScale(), 0.8f);

    frames(1); // the panel's own buttons start once it is shown
    auto* clicker = engine->findObject("CloseButton")->getComponent<ButtonClickSound>();
    clicker->ClickMyButton();
    EXPECT_FALSE(UIManager::instance->settingsPanel->gameObject().activeSelf());
    // The first click may still be playing, which decides the source the second one uses, so only
    // the sum of both is certain.
    EXPECT_EQ(sm.sound->oneShotCount() + sm.backupSound->oneShotCount(), 2);
}

} // namespace
} // namespace lf
