#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class GameLocalisation : public test::GameFixture {
protected:
    I18nManager& i18n() { return *BKManager::instance->i18nManager; }
    const I18nResourcesManager::Table& table(const std::string& code) {
        return *i18n().i18NResourcesManager->GetStrings(code);
    }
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
            ASSERT_NE(it, table(code).end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
        }
        EXPECT_EQ(table(code).size(), table("EN").size());
    }
}

TEST_F(GameLocalisation, EveryLabelOfTheInterfaceHasItsText) {
    boot();
    for (const std::string& code : i18n().Languages()) {
        SCOPED_TRACE(code);
        engine->log().clear();
        i18n().SetLanguage(code);
        for (I18nElement* label : engine->findComponents<I18nElement>(true)) {
            // A label on a panel that was never shown takes its key when it first is.
            std::string key = label->key();
            if (key.empty()) {
                key = label->gameObject().getComponent<Text>()->text;
            }
            EXPECT_EQ(table(code).count(key), 1u) << key;
        }
        for (const char* written : {"STAGE", "ON", "OFF", "OPPONENT FOUND !",
                                    "Total Enemies Spawned:", "Total Enemies In Scene:"}) {
            EXPECT_EQ(table(code).count(written), 1u) << written;
        }
        for (const LogEntry& e : engine->log().entries()) {
            EXPECT_EQ(e.text.find("Couldn't find"), std::string::npos) << e.text;
        }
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
    EXPECT_EQ(InGameUIManager::instance->txt_CurrentStageText->text, "ETAPPE 1");
    Text* sound = engine->findObjectsNamed("HandleText").front()->getComponent<Text>();
    EXPECT_EQ(sound->text, "AN");

    i18n().SetLanguage("EN");
    EXPECT_EQ(boost->text, "TAP TO BOOST");
    EXPECT_EQ(sound->text, "ON");
}

TEST_F(GameLocalisation, AStoredLanguageWithoutATableShowsEnglishNotKeys) {
    prefs().setString("LANGUAGE1", "JA");
    relaunchAndBoot();
    EXPECT_EQ(i18n().GetLanguage(), "EN");
    EXPECT_EQ(textOf("BoostHint")->text, "TAP TO BOOST");
    EXPECT_EQ(InGameUIManager::instance->txt_CurrentStageText->text, "STAGE 1");
}

} // namespace
} // namespace lf
