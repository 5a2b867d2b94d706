/*
 * Runs the resource loader on files written into the fixture's resource directory, checking both
 * what it returns and what it logs. Files are written before launch(), and missing or unfit ones
 * yield fewer entries or a default value instead of a failure.
 */
#include "kit/i18n/AResourcesManager.hpp"

#include <gtest/gtest.h>

#include "engine/platform/Log.hpp"
#include "support/KitFixture.hpp"

namespace lf {
namespace {

struct Tuning {
    int waves = 0;
};
// Found by the JSON library through the type's namespace. Both at() and get<int>() throw, on a
// missing key and on a value of the wrong type, so "many" for waves ends in the default 0.
void from_json(const nlohmann::json& j, Tuning& t) {
    t.waves = j.at("waves").get<int>();
}

class Loader : public test::KitFixture {
protected:
    Loader() {
        config.activeLogs = BKLogCategories::TBResourceLoad;
        // Needed for the log checks: a release build resets the active categories to None at
        // launch.
        testBuild = true;
    }
};

TEST_F(Loader, LoadIteratorStopsAtTheFirstGap) {
    for (const char* name : {"Levels/Level1.json", "Levels/Level2.json", "Levels/Level4.json"}) {
        writeResource(name, "{}");
    }
    launch();
    // Counting starts at 1 and ends at the missing Level3, so Level4 is not reached although it
    // exists.
    auto levels = AResourcesManager::LoadIterator<TextAsset>(*engine, "Levels/Level", 1);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[1].name, "Level2");
    EXPECT_TRUE(engine->log().contains("[Toolbelt - Ressource Loader] [Levels/Level] : 2 TextAsset load !"));
}

TEST_F(Loader, LoadDictionaryKeysByResourceName) {
    writeResource("Flags/FR.json", R"({"bands": "vertical", "colors": ["#0055A4", "#FFFFFF", "#EF4135"]})");
    writeResource("Flags/XX.json", R"({"colors": "not a list"})");
    launch();
    auto flags = AResourcesManager::LoadDictionary<Sprite>(*engine, "Flags");
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].first, "FR");
    // The name is built from the file's content: v for vertical bands, then the colours without
    // their # signs.
    EXPECT_EQ(flags[0].second.name, "flag:v:0055A4-FFFFFF-EF4135");
    EXPECT_TRUE(engine->log().contains("[Toolbelt - Ressource Loader] [Flags] : 1 Sprite load !"));
}

TEST_F(Loader, LoadJsonGivesTheDefaultForAMissingOrUnfitFile) {
    writeResource("tuning.json", R"({"waves": 7})");
    writeResource("broken.json", R"({"waves": "many"})");
    launch();
    EXPECT_EQ(AResourcesManager::LoadJson<Tuning>(*engine, "tuning").waves, 7);
    EXPECT_EQ(AResourcesManager::LoadJson<Tuning>(*engine, "broken").waves, 0);
    EXPECT_EQ(AResourcesManager::LoadJson<Tuning>(*engine, "absent").waves, 0);
    EXPECT_TRUE(engine->log().contains("[Toolbelt - Ressource Loader] [JSON]: absent not found !"));
}

TEST_F(Loader, LinesAreWrittenOnlyWithTheResourceCategory) {
    // Another category is active, so the absent file below would show if the loader ignored its
    // own.
    config.activeLogs = BKLogCategories::TBRequests;
    launch();
    AResourcesManager::LoadJson<Tuning>(*engine, "absent");
    for (const LogEntry& e : engine->log().entries()) {
        EXPECT_EQ(e.text.find("[Toolbelt - Ressource Loader]"), std::string::npos) << e.text;
    }
}

} // namespace
} // namespace lf
