/*
 * Tests translation from the tables on disk to the texts on screen. Each test starts with tables
 * for FR, EN, DE and an empty AA, plus base texts for FR and a French device locale; tests change
 * these files or the stored language before launch(). At launch the language is taken from the
 * preferences or, at the first launch, from the locale. SetLanguage() then stores a new choice,
 * rewrites the living labels and notifies listeners, in that order for labels and listeners.
 */
#include "kit/i18n/I18nManager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

class Localisation : public test::KitFixture {
protected:
    Localisation() {
        // EMPTY is present but blank, and BOTH also appears in the base file with another text, so
        // the two can be told apart.
        writeResource("I18n/FR.json", R"({"PLAY": "JOUER", "EMPTY": "", "BOTH": "table"})");
        writeResource("I18nBase/FR.json", R"({"BOTH": "base", "ONLY BASE": "de la base"})");
        writeResource("I18n/EN.json", R"({"PLAY": "PLAY"})");
        writeResource("I18n/DE.json", R"({"PLAY": "SPIELEN"})");
        writeResource("I18n/AA.json", "{}");
        writeResource("Sprites/I18n/FR.json",
                      R"({"bands": "vertical", "colors": ["#0055A4", "#FFFFFF", "#EF4135"]})");
        writeResource("Sprites/I18n/EN.json", R"({"colors": ["#FFFFFF"], "cross": "#CE1124"})");
        engine->device().setLocale("fr_FR.UTF-8");
    }

    Text& label(const std::string& text) {
        GameObject& o = engine->createObject("Label " + text);
        Text& t = o.addComponent<Text>();
        t.text = text;
        // Added last because the element needs a Text beside it and takes the text already there
        // as its key.
        o.addComponent<I18nElement>();
        return t;
    }

    // Counts the errors in the whole log, so a test interested in a single call must subtract the
    // count taken before it.
    size_t errors() const {
        return std::count_if(engine->log().entries().begin(), engine->log().entries().end(),
                             [](const LogEntry& e) { return e.level == LogLevel::Error; });
    }
};

TEST_F(Localisation, TablesAreListedWithEnglishFirstThenByName) {
    launch();
    // AA is listed although its table is empty: having a file is enough.
    EXPECT_EQ(i18n().Languages(), (std::vector<std::string>{"EN", "AA", "DE", "FR"}));
}

TEST_F(Localisation, BaseTextsFillOnlyTheKeysATableLacks) {
    launch();
    ASSERT_EQ(data().GetLanguage(), "FR") << "chosen from the locale at the first launch";
    EXPECT_EQ(i18n().GetString("BOTH"), "table");
    EXPECT_EQ(i18n().GetString("ONLY BASE"), "de la base");
    EXPECT_EQ(i18n().GetString("PLAY"), "JOUER");
}

TEST_F(Localisation, MissingOrEmptyTextsShowTheKeyAndOnlyAKeyMissingFromAFullTableIsReported) {
    struct Case {
        const char* language;
        const char* key;
        const char* shown;
        bool reported;
    };
    // Only NEW is reported, being absent from a table that has other texts. EMPTY exists but is
    // blank, AA has an empty table and JA has no table; these show the key without an error.
    for (const Case& c : {Case{"FR", "EMPTY", "EMPTY", false}, Case{"FR", "NEW", "NEW", true},
                          Case{"AA", "PLAY", "PLAY", false}, Case{"JA", "PLAY", "PLAY", false}}) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        relaunch();
        // Stored before the launch, so the locale plays no part in choosing the language.
        engine->prefs().setString("LANGUAGE1", c.language);
        launch();
        // Taken after the launch, so that errors logged while loading are not counted against
        // GetString().
        size_t before = errors();
        EXPECT_EQ(i18n().GetString(c.key), c.shown);
        EXPECT_EQ(errors() - before, c.reported ? 1u : 0u);
    }
    EXPECT_FALSE(
        engine->log().contains("[BKManager.i18nManager] Couldn't find the JA translation for \"PLAY\""));
    relaunch();
    engine->prefs().setString("LANGUAGE1", "FR");
    launch();
    i18n().GetString("NEW");
    EXPECT_TRUE(
        engine->log().contains("[BKManager.i18nManager] Couldn't find the FR translation for \"NEW\""));
}

TEST_F(Localisation, AStoredLanguageWithoutATableIsShownAsEnglishButKeepsItsKeys) {
    std::filesystem::remove(resourceDir / "I18n/FR.json");
    engine->prefs().setString("LANGUAGE1", "FR");
    launch();
    EXPECT_EQ(i18n().GetLanguage(), "EN");
    ASSERT_TRUE(i18n().GetCurrentSprite());
    // This is the flag from EN's sprite file: with no bands given it is described as h, followed
    // by its colour and its cross. The French flag file still exists but is not used.
    EXPECT_EQ(i18n().GetCurrentSprite()->name, "flag:h:FFFFFF:CE1124");
    EXPECT_EQ(i18n().GetString("PLAY"), "PLAY");
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(data().GetLanguage(), "FR") << "the stored choice is left alone";
}

TEST_F(Localisation, TheDeviceLocaleChoosesTheLanguageOnlyAtTheFirstLaunch) {
    launch();
    EXPECT_EQ(engine->prefs().getString("LANGUAGE1"), "FR");
    relaunch();
    // A German table exists, so FR below can only come from the stored choice and not from a lack
    // of German texts.
    engine->device().setLocale("de_DE.UTF-8");
    launch();
    EXPECT_EQ(i18n().GetLanguage(), "FR");
}

TEST_F(Localisation, LocalesMapToTheKitsCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Region, encoding and modifier do not affect the result: ca_ES@valencia and eu_ES both give
    // ES, while ru_RU.KOI8-R gives RU. Some languages share the code of another, such as uk and be
    // with RU, or nb and nn with NO. Hebrew and Indonesian use the older codes IW and IN. Empty,
    // C, POSIX and unknown locales fall back to EN.
    for (const Case& c : {Case{"uk_UA.UTF-8", "RU"},
                          Case{"be_BY", "RU"},
                          Case{"ru_RU.KOI8-R", "RU"},
                          Case{"hi_IN", "EN"},
                          Case{"he_IL.UTF-8", "IW"},
                          Case{"id_ID", "IN"},
                          Case{"nb_NO", "NO"},
                          Case{"nn_NO", "NO"},
                          Case{"eu_ES", "ES"},
                          Case{"ca_ES@valencia", "ES"},
                          Case{"zh_TW.UTF-8", "ZH"},
                          Case{"zh_CN", "ZH"},
                          Case{"pt_BR", "PT"},
                          Case{"fr_CA", "FR"},
                          Case{"de_AT.UTF-8", "DE"},
                          Case{"ja_JP.UTF-8", "JA"},
                          Case{"C", "EN"},
                          Case{"POSIX", "EN"},
                          Case{"C.UTF-8", "EN"},
                          Case{"", "EN"},
                          Case{"xx_YY", "EN"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(I18nManager::CodeForLocale(c.locale), c.code);
    }
}

TEST_F(Localisation, LabelsTranslateThemselvesAndFollowEveryChangeBeforeTheNotification) {
    launch();
    Text& play = label("PLAY");
    EXPECT_EQ(play.text, "JOUER");
    std::vector<std::string> seenByListener;
    Text* watched = &play;
    // Reads the label at the moment of the notification, so "SPIELEN" shows that labels are
    // rewritten before listeners run. The pointer is captured by reference, which lets the test
    // clear it later.
    i18n().onChange.addListener([&] { seenByListener.push_back(watched ? watched->text : "gone"); });
    i18n().SetLanguage("DE");
    EXPECT_EQ(play.text, "SPIELEN");
    EXPECT_EQ(seenByListener, std::vector<std::string>{"SPIELEN"});
    EXPECT_EQ(engine->prefs().getString("LANGUAGE1"), "DE");

    // A destroyed label is no longer rewritten (the sanitizer would catch the write).
    engine->destroy(play.gameObject());
    // Cleared before the next language change, because the listener stays registered and would
    // otherwise read a destroyed Text.
    watched = nullptr;
    engine->frameHeadless();
    i18n().SetLanguage("EN");
    EXPECT_EQ(seenByListener, (std::vector<std::string>{"SPIELEN", "gone"}));
}

TEST_F(Localisation, ALabelWithoutTextIsReportedAndLeftOut) {
    launch();
    engine->createObject("Bare").addComponent<I18nElement>();
    EXPECT_TRUE(engine->log().contains("Text component not found for translation"));
    // No expectation follows: the change only has to pass over the element that has no Text to
    // write to.
    i18n().SetLanguage("DE");
}

TEST_F(Localisation, WithoutTablesEveryTextIsItsKey) {
    // Removes the main tables only. The base texts for FR remain, but they do not make FR a listed
    // language.
    std::filesystem::remove_all(resourceDir / "I18n");
    launch();
    EXPECT_TRUE(i18n().Languages().empty());
    EXPECT_EQ(i18n().GetLanguage(), "EN");
    EXPECT_EQ(i18n().GetString("PLAY"), "PLAY");
}

TEST_F(Localisation, AMalformedTableIsReportedAndSkipped) {
    writeResource("I18n/IT.json", R"(["not", "an", "object"])");
    // Only COUNT is unfit here, so the table stays listed and PLAY still translates, whereas the
    // array in IT is dropped as a whole.
    writeResource("I18n/ES.json", R"({"PLAY": "JUGAR", "COUNT": 3})");
    launch();
    auto languages = i18n().Languages();
    EXPECT_EQ(std::count(languages.begin(), languages.end(), "IT"), 0);
    i18n().SetLanguage("ES");
    EXPECT_EQ(i18n().GetString("PLAY"), "JUGAR");
    // One error for the IT file and one for the number in ES.
    EXPECT_EQ(errors(), 2u);
}

} // namespace
} // namespace lf
