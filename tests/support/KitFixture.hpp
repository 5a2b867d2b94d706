#pragma once

#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "kit/ab/ABTestingManager.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/core/BKBootstrapper.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/core/MmpManager.hpp"
#include "kit/core/NoInternetManager.hpp"
#include "kit/core/RecordingMmpBackend.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// The kit alone on a headless engine: a template with the core managers and a recording
// attribution backend, launched like the app launches it.
class KitFixture : public EngineFixture {
protected:
    // The template's configuration and build kind; change them before launch().
    BKConfig config;
    std::optional<bool> testBuild;
    // Extra components added to the template after the core managers.
    std::function<void(GameObject&)> addManagers;
    RecordingMmpBackend* backend = nullptr;
    BKManager* root = nullptr;

    // Registers the template and runs the start-up hook, without a frame yet.
    BKManager* start() {
        engine->resources().setRoot(resourceDir);
        auto shared = std::make_shared<BKConfig>(config);
        engine->resources().addTemplate({"BKManager", [this, shared](GameObject& kit) {
                                             auto& r = kit.addComponent<BKManager>();
                                             r.bkConfig = shared;
                                             r.testBuildOverride = testBuild;
                                             kit.addComponent<BKDataManager>();
                                             auto& tables = kit.addComponent<I18nResourcesManager>();
                                             kit.addComponent<I18nManager>().i18NResourcesManager = &tables;
                                             kit.addComponent<ABTestingManager>();
                                             auto& mmp = kit.addComponent<MmpManager>();
                                             kit.addComponent<NoInternetManager>();
                                             kit.addComponent<RequestManager>();
                                             kit.addComponent<AnalyticsManager>();
                                             if (addManagers) {
                                                 addManagers(kit);
                                             }
                                             GameObject& b =
                                                 kit.engine().createObject("Attribution", &kit.transform());
                                             b.setActive(false);
                                             backend = &b.addComponent<RecordingMmpBackend>();
                                             mmp.attributionBackend = backend;
                                         }});
        root = BKBootstrapper::ExecuteBKManager(*engine);
        return root;
    }

    // Start-up and the first frame, which runs the root's scene start.
    BKManager* launch() {
        start();
        engine->frameHeadless();
        return root;
    }

    // Quits and launches again on the same data folder.
    BKManager* relaunchKit() {
        relaunch();
        return launch();
    }

    // A file of the resource folder, e.g. writeResource("I18n/FR.json", "{...}").
    void writeResource(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((resourceDir / path).parent_path());
        std::ofstream(resourceDir / path) << text;
    }

    BKDataManager& data() { return *root->dataManager; }
    I18nManager& i18n() { return *root->i18nManager; }
    ABTestingManager& ab() { return *root->abTestingManager; }
    MmpManager& mmp() { return *root->mmpManager; }

    std::filesystem::path resourceDir = dataDir / "resources";
};

} // namespace lf::test
