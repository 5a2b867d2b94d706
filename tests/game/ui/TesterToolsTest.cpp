/*
 * Plays the launched game through pointer presses, typed text and the return key to check the
 * kit's settings panel and debug window as a tester meets them. The helpers build on one another:
 * a launch with the right configuration comes first, then the walk into the panel, then the
 * password, and then a row of the tool list can be used. Each input is followed by a frame, and
 * each screen has to be open before something on it is tapped. The last test also reads the
 * preference file from disk and launches again to see what survived.
 */
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Dropdown.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "game/ui/TesterTools.hpp"
#include "kit/settings/LangSelector.hpp"
#include "kit/settings/SettingManager.hpp"
#include "kit/settings/SettingsDebugWindow.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The whole game with the kit's panel and debug window, driven by a tester's taps and keys.
class KitPanelInGame : public test::GameFixture {
protected:
    // The configuration is filled in before the relaunch so that the launch sees it. The password
    // is the one unlockDebugWindow types later.
    void bootWith(std::vector<std::string> samples = {}) {
        kitConfig.debugPassword = "qa-pass";
        kitConfig.ABSamples = std::move(samples);
        relaunchAndBoot();
        pastTheVersusScreen();
    }
    void pastTheVersusScreen() { engine->runGameSeconds(4); }

    SettingManager& panel() { return *BKManager::instance->settingManager; }
    SettingsDebugWindow& window() { return *panel().debugWindow; }

    // The press goes through the engine's pointer input at the centre of the object's world
    // rectangle, so no handler is called directly. The frame has to run while the pointer is still
    // down. A failed ASSERT leaves this helper but not the test that called it.
    void tap(const GameObject& object) {
        ASSERT_TRUE(object.activeInHierarchy()) << object.name();
        engine->input().pressPointer(object.getComponent<RectTransform>()->worldRect().center());
        engine->frameHeadless();
        engine->input().releasePointer();
    }
    void tap(const Component& c) { tap(c.gameObject()); }
    void tapNamed(const char* name) {
        GameObject* o = engine->findObject(name);
        ASSERT_NE(o, nullptr) << name;
        tap(*o);
    }
    void type(std::string_view text) {
        engine->input().typeText(text);
        engine->frameHeadless();
    }
    void enter() {
        engine->input().pressKey(Keys::kReturn);
        engine->frameHeadless();
    }

    // The player's way in: the gear, then MORE.
    void openKitPanel() {
        tapNamed("SettingsButton");
        tapNamed("MoreButton");
        ASSERT_TRUE(panel().content->activeInHierarchy());
    }
    // Two taps on the version line bring up the password box. The text is typed without tapping a
    // field first, so this relies on the box taking input as soon as it opens.
    void unlockDebugWindow() {
        openKitPanel();
        tap(*panel().bVersion);
        tap(*panel().bVersion);
        ASSERT_TRUE(window().pwdPopup->activeInHierarchy());
        type("qa-pass");
        enter();
        ASSERT_TRUE(window().cheatsWindow->activeInHierarchy());
    }

    // Returns the titles in child order. The list can be read while the debug window is still
    // locked, as the tools test does before it unlocks anything.
    std::vector<std::string> tools() {
        std::vector<std::string> out;
        for (Transform* child : window().cheatsContent->children()) {
            out.push_back(child->gameObject().getComponentInChildren<Text>(true)->text);
        }
        return out;
    }
    // Finds the row by its visible title and taps it; the first match wins. A tool that takes a
    // value gets it typed and confirmed with return, while one without a value runs on the tap
    // alone.
    void useTool(const std::string& title, std::optional<std::string> value = {}) {
        for (Transform* child : window().cheatsContent->children()) {
            if (child->gameObject().getComponentInChildren<Text>(true)->text == title) {
                tap(child->gameObject());
                if (value) {
                    type(*value);
                    enter();
                }
                return;
            }
        }
        FAIL() << "no tool " << title;
    }
};

TEST_F(KitPanelInGame, MoreInTheGamesSettingsOpensTheKitPanelWithItsVersionLine) {
    bootWith();
    openKitPanel();
    EXPECT_EQ(panel().tVersion->text, "v" + Device::appVersion() + "  sdk2.5.0");
    tap(*panel().bClose);
    EXPECT_FALSE(panel().content->activeSelf());
    EXPECT_TRUE(engine->findObject("SettingsPanel")) << "the game's own settings stay open beneath";
}

TEST_F(KitPanelInGame, ChoosingALanguageRelabelsTheOpenScreenAndClosesTheList) {
    bootWith();
    openKitPanel();
    auto label = [&](const char* object) {
        return engine->findObject(object)->getComponentInChildren<Text>()->text;
    };
    // Opens the list anew for each choice, because a choice closes it.
    auto chooseLanguage = [&](const std::string& code) {
        tap(*panel().bLang);
        ASSERT_TRUE(panel().langsContent->gameObject().activeInHierarchy());
        for (Transform* child : panel().langsContent->children()) {
            if (child->gameObject().getComponent<LangSelector>()->lang() == code) {
                tap(child->gameObject());
                return;
            }
        }
        FAIL() << "no button for " << code;
    };
    // Read before the list is first opened, so the buttons must already exist. EN leads and the
    // others follow alphabetically.
    std::vector<std::string> order;
    for (Transform* child : panel().langsContent->children()) {
        order.push_back(child->gameObject().getComponent<LangSelector>()->lang());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"EN", "DE", "ES", "FR", "RU"}));

    chooseLanguage("FR");
    EXPECT_FALSE(panel().langsContent->gameObject().activeSelf());
    EXPECT_EQ(label("LanguageLabel"), "LANGUE") << "the kit's panel";
    EXPECT_EQ(label("MoreButton"), "PLUS") << "the game's settings beneath it";
    EXPECT_EQ(label("GiveUpButton"), "ABANDONNER");
    std::string frenchIcon = panel().bLang->gameObject().getComponent<Image>()->sprite;

    chooseLanguage("EN");
    EXPECT_EQ(label("LanguageLabel"), "LANGUAGE");
    EXPECT_EQ(label("MoreButton"), "MORE");
    EXPECT_NE(panel().bLang->gameObject().getComponent<Image>()->sprite, frenchIcon) << "the icon follows";
}

TEST_F(KitPanelInGame, GameToolsFollowTheKitsOnceAndReachTheSceneOfTheMoment) {
    bootWith();
    // Two titles come from the kit and four from the game. Comparing the whole vector checks the
    // order and also catches a tool that was added twice.
    const std::vector<std::string> expected{"Change Interstitial Delay",
                                            "Change Timescale",
                                            std::string(TesterTools::kAddCoins),
                                            std::string(TesterTools::kFinishStage),
                                            std::string(TesterTools::kShowInterstitial),
                                            std::string(TesterTools::kShowRewarded)};
    EXPECT_EQ(tools(), expected);

    // A restart loads the boot scene and a new stage scene; the tools stay as they were.
    engine->loadScene(0);
    boot();
    pastTheVersusScreen();
    EXPECT_EQ(tools(), expected);

    unlockDebugWindow();
    // Taken from the current instance after the reload, so a tool still bound to the earlier
    // scene's manager would not raise this count.
    int32_t coins = InGameUIManager::instance->int_CoinCount;
    useTool(std::string(TesterTools::kAddCoins), "250");
    EXPECT_EQ(InGameUIManager::instance->int_CoinCount, coins + 250);
    // A negative number, zero, a word, and one more than the largest int32_t, 2147483647: each has
    // to leave the count alone.
    for (const char* refused : {"-5", "0", "lots", "2147483648"}) {
        useTool(std::string(TesterTools::kAddCoins), refused);
    }
    EXPECT_EQ(InGameUIManager::instance->int_CoinCount, coins + 250);

    useTool(std::string(TesterTools::kFinishStage));
    frames(2);
    EXPECT_TRUE(InGameUIManager::instance->nextStagePanelActivated());
}

TEST_F(KitPanelInGame, ChosenSampleErasesProgressAndTheNextLaunchIsAFirstLaunchWithIt) {
    bootWith({"blue", "red"});
    // Gives the erasure something to remove: the next launch must show 3 coins and stage 1, not
    // these values.
    InGameUIManager::instance->AddCoin(500);
    prefs().setInt(PrefKeys::stageNumber, 4);
    unlockDebugWindow();
    tap(*window().bChooseAB);
    window().abDropdown->setValue(1);
    // The first configured sample sits at index 1, so entry 0 is something other than a configured
    // sample.
    ASSERT_EQ(window().abDropdown->options[1], "blue");
    tap(*window().bAbOk);
    ASSERT_TRUE(engine->device().quitRequested());
    // What the program does once the frame loop sees the request.
    engine->quit();

    // The store on disk: every key of every type.
    std::ifstream file(dataDir / "prefs.json");
    nlohmann::json sections = nlohmann::json::parse(file);
    // The file groups values by type. Merging the groups into one flat object lets the checks
    // below find a key whichever type it was stored as.
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [type, values] : sections.items()) {
        stored.update(values);
    }
    EXPECT_EQ(stored.value("BK_PLAYER_SAMPLE1", ""), "1-blue") << stored.dump();
    EXPECT_FALSE(stored.contains("BK_PLAYER_LAUNCH_COUNT1")) << stored.dump();
    // Checked after the quit, so a value the game saves on its way out would be caught here.
    for (const char* gameKey :
         {PrefKeys::sceneNumber, PrefKeys::stageNumber, PrefKeys::ResetData, PrefKeys::TutorialStep,
          PrefKeys::sound, PrefKeys::music, PrefKeys::vibration, PrefKeys::coinCount, PrefKeys::PlayerRank}) {
        EXPECT_FALSE(stored.contains(gameKey)) << gameKey << " was written back: " << stored.dump();
    }

    relaunchAndBoot();
    frames(2);
    EXPECT_TRUE(BKManager::instance->IsFirstTimeAppLaunched());
    EXPECT_EQ(prefs().getInt(PrefKeys::stageNumber), 1);
    EXPECT_EQ(InGameUIManager::instance->int_CoinCount, 3) << "a fresh run";
    // The sample joins the version line in brackets; without samples the line ends at the sdk
    // number, as in the first test.
    EXPECT_EQ(panel().tVersion->text, "v" + Device::appVersion() + "  sdk2.5.0 (1-blue)");
}

} // namespace
} // namespace lf
