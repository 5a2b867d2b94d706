#include "content/kit/KitTemplate.hpp"

#include "content/kit/KitSettingsContent.hpp"
#include "engine/core/Engine.hpp"
#include "game/ui/TesterTools.hpp"
#include "kit/ab/ABTestingManager.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/core/LogMmpBackend.hpp"
#include "kit/core/MmpManager.hpp"
#include "kit/core/NoInternetManager.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "kit/settings/BKSettingsServices.hpp"

namespace lf {

std::filesystem::path KitTemplate::configFile(const std::filesystem::path& dataDir) {
    return dataDir / "kit.json";
}

std::filesystem::path KitTemplate::defaultResourceDir() {
    return LF_RESOURCE_DIR;
}

void KitTemplate::registerAll(Engine& engine, std::shared_ptr<BKConfig> config,
                              const std::filesystem::path& resourceDir) {
    engine.resources().setRoot(resourceDir);
    engine.resources().addTemplate(
        {"BKManager", [config](GameObject& kit) {
             kit.addComponent<BKManager>().bkConfig = config;
             kit.addComponent<BKDataManager>();
             auto& tables = kit.addComponent<I18nResourcesManager>();
             kit.addComponent<I18nManager>().i18NResourcesManager = &tables;
             kit.addComponent<ABTestingManager>();
             auto& mmp = kit.addComponent<MmpManager>();
             kit.addComponent<NoInternetManager>();
             kit.addComponent<RequestManager>();
             kit.addComponent<AnalyticsManager>();
             // Switched on by the dispatcher when the ad mediation is ready.
             GameObject& backend = kit.engine().createObject("Attribution", &kit.transform());
             backend.setActive(false);
             mmp.attributionBackend = &backend.addComponent<LogMmpBackend>();
             // Last: the panel reads the A/B sample when it is created.
             KitSettingsContent::build(kit, std::make_shared<BKSettingsServices>(kit.engine()));
             // After the panel, whose scene start adds the kit's own tools first.
             kit.addComponent<TesterTools>();
         }});
}

} // namespace lf
