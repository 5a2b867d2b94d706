#include "kit/core/ADataManager.hpp"

#include <optional>

#include <gtest/gtest.h>

#include "engine/storage/PrefsStore.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

class VersionedStore : public test::EngineFixture {
protected:
    PrefsStore& prefs() { return engine->prefs(); }
    ADataManager store{engine->prefs()};
};

TEST_F(VersionedStore, EveryNameIsStoredUnderItselfFollowedByTheVersion) {
    store.SetInt("BK_PLAYER_LAUNCH_COUNT", 4);
    store.SetString("LANGUAGE", "FR");
    store.SetFloat("VOLUME", 0.5f);
    EXPECT_EQ(prefs().getInt("BK_PLAYER_LAUNCH_COUNT1"), 4);
    EXPECT_EQ(prefs().getString("LANGUAGE1"), "FR");
    EXPECT_FALSE(prefs().hasKey("LANGUAGE"));
    EXPECT_TRUE(store.HasKey("LANGUAGE"));
    EXPECT_FLOAT_EQ(store.GetFloat("VOLUME"), 0.5f);

    store.DeleteKey("LANGUAGE");
    EXPECT_FALSE(prefs().hasKey("LANGUAGE1"));
    EXPECT_EQ(store.GetString("LANGUAGE", "EN"), "EN");
}

TEST_F(VersionedStore, BooleansAreOneAndZeroAndAnyOtherNumberReadsFalse) {
    struct Case {
        std::optional<int> stored;
        bool def;
        bool read;
    };
    for (const Case& c :
         {Case{1, false, true}, Case{0, true, false}, Case{2, true, false}, Case{-1, true, false},
          Case{std::nullopt, true, true}, Case{std::nullopt, false, false}}) {
        SCOPED_TRACE(c.stored ? "stored " + std::to_string(*c.stored) : std::string("absent"));
        prefs().deleteKey("FLAG1");
        if (c.stored) {
            prefs().setInt("FLAG1", *c.stored);
        }
        EXPECT_EQ(store.GetBool("FLAG", c.def), c.read);
    }
    store.SetBool("FLAG", true);
    EXPECT_EQ(prefs().getInt("FLAG1"), 1);
    store.SetBool("FLAG", false);
    EXPECT_EQ(prefs().getInt("FLAG1"), 0);
}

TEST_F(VersionedStore, DeleteAllErasesTheWholeStoreOnlyWhenForced) {
    prefs().setInt("sceneNumber", 3);
    store.SetInt("BK_PLAYER_GAME_COUNT", 9);
    store.DeleteAll(false);
    EXPECT_TRUE(prefs().hasKey("sceneNumber"));
    store.DeleteAll(true);
    EXPECT_FALSE(prefs().hasKey("sceneNumber")) << "the game's keys go too";
    EXPECT_FALSE(store.HasKey("BK_PLAYER_GAME_COUNT"));
}

TEST_F(VersionedStore, ForceSaveWritesTheFileNow) {
    store.SetInt("REWARDEDS_NB", 2);
    store.ForceSave();
    relaunch();
    EXPECT_EQ(engine->prefs().getInt("REWARDEDS_NB1"), 2);
}

} // namespace
} // namespace lf
