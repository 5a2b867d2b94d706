/*
 * Tests what the save files hold on disk when the process dies, and how often they are synced. The
 * first test plays through a stage change, copies the data folder after a frame whenever its
 * content has changed, then boots a new engine from each copy and checks which stage comes back.
 * The second drives many saves through AddCoin for a minute of game time and compares the folder's
 * sync count with the time passed, then expects an immediate sync at four listed moments. Both
 * replace the fixture's engine, so scenes have to be registered and booted again before any
 * manager is used.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/GameManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

namespace fs = std::filesystem;

// What a kill -9 would leave: the folder's files as they are at that moment, synced or not.
using Snapshot = std::map<std::string, std::string>;

// Reads go through a DataFolder of their own, not the running engine's; a name for which readText
// gives nothing is left out of the map.
Snapshot snapshotOf(const fs::path& dir) {
    Snapshot out;
    DataFolder folder(dir);
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (auto text = folder.readText(name)) {
            out[name] = *text;
        }
    }
    return out;
}

class SaveDurability : public test::GameFixture {
protected:
    InGameUIManager& run() { return *InGameUIManager::instance; }

    // Null covers both a missing object and one without a Button, so callers assert before they
    // click.
    Button* button(const char* name) {
        GameObject* o = engine->findObject(name);
        return o ? o->getComponent<Button>() : nullptr;
    }

    // A fresh launch on a folder holding exactly these files, booted to its stage scene.
    void launchOn(const Snapshot& files) {
        // The old engine is destroyed before the new one is built, so the two never run side by
        // side. Files are written before the new engine opens the folder. dataDir stays untouched,
        // which is why snapshots must be collected before the first launchOn.
        engine.reset();
        fs::path dir = test::freshTempDir(".killed");
        for (const auto& [name, bytes] : files) {
            std::ofstream(dir / name, std::ios::binary) << bytes;
        }
        engine = std::make_unique<Engine>(EngineOptions{dir, 7, true});
        registerScenes();
        boot();
    }

    // Plays one frame, keeping what the disk holds after it whenever that changed.
    void frameAndSnapshot(std::vector<Snapshot>& out) {
        frames(1);
        Snapshot now = snapshotOf(dataDir);
        // Only neighbours are compared: a state that returns after a different one is stored
        // again, while a run of unchanged frames adds one entry.
        if (out.empty() || out.back() != now) {
            out.push_back(std::move(now));
        }
    }
};

TEST_F(SaveDurability, AKillAtAnyFrameAroundAStageChangeKeepsTheClearedStageOrTheNextOne) {
    // A second launch, so that only the stage change is under test.
    boot();
    relaunchAndBoot();
    int clearedStage = prefs().getInt("stageNumber");
    run().AddCoin(40);
    // Setting the progress to exactly the target is enough to count as cleared.
    run().SetStageSliderCurrentProgressUI(run().int_pointsToClearTheStage);
    std::vector<Snapshot> disk;
    frameAndSnapshot(disk);

    // The clear, the rank screen, NEXT MATCH and the next scene's first frames.
    ASSERT_TRUE(button("NextStageButton")->click());
    // The cap of 2400 frames ends the wait if the button does not appear; the assertion after the
    // loop then reports it.
    for (int i = 0; i < 120 * 20 && !engine->findObject("NextMatchButton"); ++i) {
        frameAndSnapshot(disk);
    }
    ASSERT_NE(button("NextMatchButton"), nullptr);
    button("NextMatchButton")->click();
    for (int i = 0; i < 120 * 10; ++i) {
        frameAndSnapshot(disk);
    }
    ASSERT_EQ(prefs().getInt("stageNumber"), clearedStage + 1) << "the scenario reached the next stage";
    // Guards the loop below against passing on a handful of states that would prove little.
    ASSERT_GT(disk.size(), 3u);

    for (size_t i = 0; i < disk.size(); ++i) {
        SCOPED_TRACE("disk state " + std::to_string(i) + " of " + std::to_string(disk.size()));
        launchOn(disk[i]);
        int stage = prefs().getInt("stageNumber");
        // Two outcomes are legal: the old stage with its points still at or above the target, or
        // the next stage with 0 points and the 3 starting coins. An old stage with too few points
        // means the clear was lost.
        if (stage == clearedStage) {
            EXPECT_GE(run().int_currentPoints, run().int_pointsToClearTheStage)
                << "the cleared stage came back from its start";
        } else {
            EXPECT_EQ(stage, clearedStage + 1);
            EXPECT_EQ(run().int_currentPoints, 0);
            EXPECT_EQ(run().int_CoinCount, 3) << "the next stage starts fresh";
        }
        EXPECT_FALSE(engine->log().contains("damaged")) << "no half-written file";
        // Stops at the first bad state, since the trace already names it and each further one
        // costs a full boot.
        if (HasFailure()) {
            break;
        }
    }
}

TEST_F(SaveDurability, HeavyHittingSyncsAboutOncePerWallSecondAndAtOnceAtTheListedMoments) {
    // The wall clock runs with game time here, as it does in the window.
    engine.reset();
    // engine is still null while the constructor runs, because the pointer is assigned afterwards;
    // the lambda answers 0.0 until then.
    engine = std::make_unique<Engine>(
        EngineOptions{dataDir, 7, true, [this] { return engine ? engine->time().unscaledTime : 0.0; }});
    registerScenes();
    boot();
    DataFolder& folder = engine->dataFolder();
    int before = folder.syncCount();
    int saves = 0;
    // Five coins a frame for 60 s: passing 30000 saves takes more than 6000 frames, or over 100 a
    // second. Syncing per save or per frame would therefore far exceed the upper bound of 62.
    for (double end = engine->time().time + 60; engine->time().time < end;) {
        for (int hit = 0; hit < 5; ++hit, ++saves) {
            run().AddCoin(1);
        }
        frames(1);
    }
    EXPECT_GT(saves, 30000);
    EXPECT_GE(folder.syncCount() - before, 50) << "the saves still reach the disk";
    EXPECT_LE(folder.syncCount() - before, 62);

    struct Moment {
        const char* name;
        std::function<void()> happen;
    };
    // The moments share one engine and run in this order without being undone, so quit has to stay
    // last.
    const Moment moments[] = {
        {"pause", [&] { engine->setPaused(true); }},
        {"stage change", [&] { GameManager::instance->IncrementLevel(); }},
        {"scene load",
         [&] {
             engine->loadScene(0);
             frames(1);
         }},
        {"quit", [&] { engine->quit(); }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        // Without an in-game UI there is no coin to add, so a small probe file supplies the
        // unsynced write.
        if (InGameUIManager::instance) {
            run().AddCoin(1);
        } else {
            folder.writeAtomic("probe", std::string_view("x"));
        }
        // Something must be waiting for a sync here, or a rising count would say nothing about the
        // moment itself.
        ASSERT_FALSE(folder.allSaved());
        int count = folder.syncCount();
        m.happen();
        EXPECT_GT(folder.syncCount(), count);
        EXPECT_TRUE(engine->savesReachedDisk());
    }
}

} // namespace
} // namespace lf
