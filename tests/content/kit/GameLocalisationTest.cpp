/*
 * Boots the game and checks that its language tables and the labels on screen agree. The tests
 * first hold every table against the English one, then switch languages while the interface is
 * open and compare the shown texts with the tables. Both the manager and the tables are reached
 * through the kit's running instance, so a test must boot before it uses the helpers. The text
 * objects found before a switch are read again after it, which shows that labels change in place.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "kit/settings/SettingManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class GameLocalisation : public test::GameFixture {
protected:
    I18nManager& i18n() { return *BKManager::instance->i18nManager; }
    // The code must belong to a language that has a table, as the result is dereferenced at once.
    // The reference points into the resources manager, so it must not be kept across a relaunch.
    const I18nResourcesManager::Table& table(const std::string& code) {
        return *i18n().i18NResourcesManager->GetStrings(code);
    }
    // Gives null both when no object has the name and when the object carries no Text.
    Text* textOf(const char* objectName) {
        GameObject* o = engine->findObject(objectName);
        return o ? o->getComponent<Text>() : nullptr;
    }
};

TEST_F(GameLocalisation, FiveLanguagesShipWithTheSameKeysAndAnIconEach) {
    boot();
    ASSERT_EQ(i18n().Languages(), (std::vector<std::string>{"EN", "DE", "ES", "FR", "RU"}));
    for (const std::string& code : i18n().Languages()) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(i18n().GetLangSprite(code)) << "an icon per language";
        for (const auto& [key, text] : table("EN")) {
            auto it = table(code).find(key);
            // Fatal, because the next line dereferences the iterator.
            ASSERT_NE(it, table(code).end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
        }
        // The loop above shows that every English key is in this table. With equal sizes as well,
        // the table cannot hold a key that English lacks, so the key sets are the same.
        EXPECT_EQ(table(code).size(), table("EN").size());
    }
}

TEST_F(GameLocalisation, EveryLabelOfTheInterfaceHasItsText) {
    boot();
    for (const std::string& code : i18n().Languages()) {
        SCOPED_TRACE(code);
        // Cleared before the switch, so a "Couldn't find" line seen below belongs to the language
        // named in the trace.
        engine->log().clear();
        i18n().SetLanguage(code);
        for (I18nElement* label : engine->findComponents<I18nElement>(true)) {
            // A label on a panel that was never shown takes its key when it first is.
            std::string key = label->key();
            // Until then the Text still holds the key it was built with, so that is what gets
            // looked up.
            if (key.empty()) {
                key = label->gameObject().getComponent<Text>()->text;
            }
            EXPECT_EQ(table(code).count(key), 1u) << key;
        }
        // These keys are checked by name, so they are covered even if no label in the loop above
        // carries them.
        for (const char* written : {"STAGE", "ON", "OFF", "OPPONENT FOUND !",
                                    "Total Enemies Spawned:", "Total Enemies In Scene:"}) {
            EXPECT_EQ(table(code).count(written), 1u) << written;
        }
        for (const LogEntry& e : engine->log().entries()) {
            EXPECT_EQ(e.text.find("Couldn't find"), std::string::npos) << e.text;
        }
    }
}

// The comparisons are strict, so boxes that only share an edge do not overlap: with one spanning 0
// to 10 and the other 10 to 20, 10 < 10 is false. Both axes must overlap for the result to be
// true.
bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Uses EXPECT because a fatal assertion cannot return from a function that yields a value. A
// missing child is thus recorded as a failure, and the empty rectangle only lets the test run on.
Rect rectOf(Transform& parent, const char* name) {
    Transform* t = parent.find(name);
    EXPECT_NE(t, nullptr) << name;
    return t ? t->gameObject().getComponent<RectTransform>()->worldRect() : Rect{};
}

// Texts shrink into their boxes, so a title fits when its box keeps clear of the corner button:
// "EINSTELLUNGEN" and "PARAMÈTRES" used to run into the close and FPS buttons. The two panels are
// told apart by their titles, and the ad network's consent dialog speaks the player's language.
TEST_F(GameLocalisation, PanelTitlesKeepClearOfTheirCornerButtonsAndTheConsentDialogIsTranslated) {
    // The ad network, the consent region and the banner id are all set before the scenes are
    // registered and booted, so the start already runs with them.
    relaunch();
    HouseAdSettings ads;
    ads.consentGeography = ConsentFlowGeography::Gdpr;
    engine->setAdMediation(std::make_unique<HouseAdNetwork>(*engine, ads, 1));
    kitConfig.AndroidBanner = "house-banner";
    registerScenes();
    boot();
    // The consent dialog must exist by the time it is looked up below, because front() needs at
    // least one match.
    frames(10);
    GameObject& settingsPanel = *engine->findObjectsNamed("SettingsPanel").front();
    settingsPanel.setActive(true);
    BKManager::instance->settingManager->Show();
    Transform& settings = *settingsPanel.transform().find("Box");
    Transform& kit = *engine->findObjectsNamed("KitSettings").front()->transform().find("Box");
    EXPECT_FALSE(overlap(rectOf(settings, "Title"), rectOf(settings, "FrameRateButton")));
    EXPECT_FALSE(overlap(rectOf(kit, "Title"), rectOf(kit, "Close")));
    Transform& consent = *engine->findObjectsNamed("HouseConsent").front()->transform().find("Box");
    for (const std::string& code : i18n().Languages()) {
        SCOPED_TRACE(code);
        i18n().SetLanguage(code);
        const std::string& gameTitle = settings.find("Title")->gameObject().getComponent<Text>()->text;
        const std::string& kitTitle = kit.find("Title")->gameObject().getComponent<Text>()->text;
        EXPECT_EQ(gameTitle, table(code).at("SETTINGS"));
        EXPECT_EQ(kitTitle, table(code).at("MORE"));
        // A language that translated SETTINGS and MORE with the same word would fail here, even
        // with both tables complete.
        EXPECT_NE(kitTitle, gameTitle);
        // The dialog was found once, before the loop, so it has to follow each switch while it
        // stays open.
        EXPECT_EQ(consent.find("Title")->gameObject().getComponent<Text>()->text,
                  table(code).at("Your privacy choices"));
    }
}

TEST_F(GameLocalisation, ChangingTheLanguageRelabelsTheOpenScreenAtOnce) {
    boot();
    Text* boost = textOf("BoostHint");
    ASSERT_NE(boost, nullptr);
    ASSERT_EQ(boost->text, "TAP TO BOOST");
    ASSERT_EQ(InGameUIManager::instance->txt_CurrentStageText->text, "STAGE 1");

    i18n().SetLanguage("DE");
    EXPECT_EQ(boost->text, "TIPPEN ZUM BESCHLEUNIGEN");
    // The stage label joins a translated word with a number, so the whole text has to be composed
    // again on a switch.
    EXPECT_EQ(InGameUIManager::instance->txt_CurrentStageText->text, "ETAPPE 1");
    Text* sound = engine->findObjectsNamed("HandleText").front()->getComponent<Text>();
    EXPECT_EQ(sound->text, "AN");

    // Switching back shows that a label remembers its key. If it looked up the text on display,
    // "AN" would be taken for a key.
    i18n().SetLanguage("EN");
    EXPECT_EQ(boost->text, "TAP TO BOOST");
    EXPECT_EQ(sound->text, "ON");
}

TEST_F(GameLocalisation, AStoredLanguageWithoutATableShowsEnglishNotKeys) {
    // Stored before the relaunch so that the boot reads it. JA is not among the five languages
    // that ship.
    prefs().setString("LANGUAGE1", "JA");
    relaunchAndBoot();
    EXPECT_EQ(i18n().GetLanguage(), "EN");
    EXPECT_EQ(textOf("BoostHint")->text, "TAP TO BOOST");
    EXPECT_EQ(InGameUIManager::instance->txt_CurrentStageText->text, "STAGE 1");
}

} // namespace
} // namespace lf
