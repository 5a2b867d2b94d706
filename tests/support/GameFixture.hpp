#pragma once

#include <memory>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/kit/KitTemplate.hpp"
#include "content/scenes/SceneCatalog.hpp"
#include "engine/platform/Device.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "kit/core/BKBootstrapper.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// The whole game, headless, on a fresh data folder: boot it, then drive it frame by frame.
class GameFixture : public EngineFixture {
protected:
    GameFixture() {
        // Texts read the same on any machine: the first launch picks English.
        engine->device().setLocale("en_US.UTF-8");
        registerScenes();
    }

    void registerScenes() {
        static const auto sounds = std::make_shared<const SoundBank>(SoundBank::synthesize());
        auto data =
            std::make_shared<const ContentData>(ContentData::load(ContentData::defaultDir(), engine->log()));
        SceneCatalog::registerAll(*engine, data, sounds);
        KitTemplate::registerAll(*engine, std::make_shared<BKConfig>(kitConfig));
        BKBootstrapper::ExecuteBKManager(*engine);
    }

    // Loads the boot scene and runs until the stored stage scene has had its first frame.
    void boot() {
        engine->loadScene(0);
        for (int i = 0; i < 10 && (engine->activeSceneIndex() < 1 || engine->sceneLoadPending()); ++i) {
            engine->frameHeadless();
        }
        ASSERT_GE(engine->activeSceneIndex(), 1);
    }

    // A second launch on the same data folder, booted.
    void relaunchAndBoot() {
        relaunch();
        registerScenes();
        boot();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frameHeadless();
        }
    }

    PrefsStore& prefs() { return engine->prefs(); }

    // The kit's configuration of every launch; a test may change it before booting again.
    BKConfig kitConfig;
};

} // namespace lf::test
