/*
 * Edits data files under a running game and checks that the watcher restarts the stage with good
 * data and shows a banner for bad data. The fixture copies the shipped files to a temporary
 * folder, builds the scenes from that copy and gives the same data to the watcher. Each test then
 * boots, edits a file and settles, which polls the watcher with a clock the test moves by hand, so
 * no real waiting is involved.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/ContentWatch.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fails when the text is missing, so a change in the layout of the shipped file shows up here and
// not as an edit that did nothing. The temporary stream closes at the end of its statement, so the
// new text is on disk before the next poll.
void replaceOnce(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = readAll(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::trunc) << text;
}

// The game built from a copy of the shipped data, watched as the window would watch it.
class ContentWatchTest : public test::GameFixture {
protected:
    // The scenes the fixture registered are cleared first, so that the game and the watcher both
    // start from the copied data. Boot must come after this, in the test itself.
    ContentWatchTest() : content(test::freshTempDir() / "data") {
        std::filesystem::copy(ContentData::defaultDir(), content);
        auto data = std::make_shared<const ContentData>(ContentData::load(content, engine->log()));
        auto sounds = std::make_shared<const SoundBank>(SoundBank::synthesize());
        engine->clearScenes();
        SceneCatalog::registerAll(*engine, data, sounds);
        watch = std::make_unique<ContentWatch>(content, data, sounds);
    }

    // Two polls a poll period apart: the first sees the change, the second takes it in.
    void settle() {
        // The clock moves one full period before each poll, and two frames follow so that a
        // restart can take effect before the test looks.
        for (int i = 0; i < 2; ++i) {
            clock += ContentWatch::kPollSeconds;
            watch->poll(*engine, clock);
            frames(2);
        }
    }

    std::string enemyPrice() const { return InGameUIManager::instance->txt_CurrentEnemyLevelCost->text; }

    // A banner that was never created and one that is hidden both count as not shown.
    bool bannerShown() const {
        GameObject* banner = engine->findObject(ContentWatch::kBannerName);
        return banner && banner->activeInHierarchy();
    }

    std::filesystem::path content;
    std::unique_ptr<ContentWatch> watch;
    double clock = 100;
};

TEST_F(ContentWatchTest, AChangedPriceRestartsTheStageWithItAndKeepsTheRun) {
    boot();
    frames(10);
    ASSERT_EQ(enemyPrice(), "3");
    int scene = engine->activeSceneIndex();
    prefs().flush();

    replaceOnce(content / "waves.json", "\"enemyLevelPrices\": [\n    3,", "\"enemyLevelPrices\": [\n    2,");
    settle();

    EXPECT_EQ(watch->restarts(), 1);
    EXPECT_EQ(engine->activeSceneIndex(), scene);
    EXPECT_EQ(enemyPrice(), "2");
    EXPECT_FALSE(bannerShown());
    // The restarted stage skips the versus search, which would hide the new price for seconds.
    EXPECT_EQ(GameManager::instance->gameState, GameState::Running);
    // Nothing changed since: no second restart.
    settle();
    EXPECT_EQ(watch->restarts(), 1);
}

TEST_F(ContentWatchTest, AFileThatDoesNotParseShowsWhereUntilItIsMendedAndTheGamePlaysOn) {
    boot();
    frames(10);
    std::string good = readAll(content / "waves.json");
    // The doubled comma makes the array invalid JSON, so the file can be read but not parsed.
    replaceOnce(content / "waves.json", "\"enemyLevelPrices\": [\n    3,",
                "\"enemyLevelPrices\": [\n    3,,");
    double before = engine->time().time;
    settle();

    EXPECT_EQ(watch->restarts(), 0);
    EXPECT_TRUE(bannerShown());
    ASSERT_EQ(watch->problems().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test: the problem must open with the full path and a colon.
    EXPECT_EQ(watch->problems()[0].rfind((content / "waves.json").string() + ":", 0), 0u)
        << watch->problems()[0];
    Transform& strip = *engine->findObject(ContentWatch::kBannerName)->transform().find("Strip");
    std::string where = strip.find("Line0")->gameObject().getComponent<Text>()->text;
    EXPECT_EQ(where.rfind("waves.json: line ", 0), 0u) << where;
    EXPECT_NE(where.find(", column "), std::string::npos) << where;
    EXPECT_EQ(enemyPrice(), "3");
    // Game time moved on while the file was broken, so the banner does not pause the game.
    EXPECT_GT(engine->time().time, before);

    // The original text comes back, yet it counts as one restart below: mending a file reloads it
    // even when the result equals what is already running.
    std::ofstream(content / "waves.json", std::ios::trunc) << good;
    settle();
    EXPECT_FALSE(bannerShown());
    EXPECT_TRUE(watch->problems().empty());
    EXPECT_EQ(watch->restarts(), 1);
}

} // namespace
} // namespace lf
