/*
 * Registers a template whose function assembles the whole kit on the object it is given: managers
 * first, then the ad canvas, the attribution backend, the settings panel and the testers' tools.
 * Registering builds nothing; the work happens when the template is instantiated. The order of the
 * steps is part of the behaviour, because later components read earlier ones as they are created.
 * Configuration and seed are captured by value, so the function can run long after registerAll has
 * returned.
 */
#include "content/kit/KitTemplate.hpp"

#include "content/kit/KitSettingsContent.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/AdMediation.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/TesterTools.hpp"
#include "kit/ab/ABTestingManager.hpp"
#include "kit/ads/AdsManager.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/core/LogMmpBackend.hpp"
#include "kit/core/MmpManager.hpp"
#include "kit/core/NoInternetManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/i18n/I18nManager.hpp"
#include "kit/i18n/I18nResourcesManager.hpp"
#include "kit/settings/BKSettingsServices.hpp"

namespace lf {

namespace {

// Far above the settings canvas at 50, so the banner and the notice also cover an open settings
// panel.
constexpr int kAdsSortOrder = 2000;
constexpr Color kNoticeColor{0.05f, 0.06f, 0.1f, 0.92f};

// The advertising controller with its two images: the backdrop behind the banner strip and the
// notice shown while an interstitial is on its way.
void addAds(GameObject& kit) {
    Engine& engine = kit.engine();
    GameObject& canvas = engine.createObject("AdsCanvas", &kit.transform());
    canvas.addComponent<Canvas>().sortOrder = kAdsSortOrder;
    canvas.addComponent<RectTransform>().stretch();

    GameObject& backdrop = engine.createObject("BannerBackdrop", &canvas.transform());
    // Anchored to both bottom corners with its pivot on the bottom edge: a width of 0 in sizeDelta
    // means exactly as wide as the canvas, and the strip grows upwards by the banner's height.
    auto& strip = backdrop.addComponent<RectTransform>();
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    strip.sizeDelta = {0, AdMediation::kBannerHeightUnits};
    auto& banner = backdrop.addComponent<Image>();

    GameObject& notice = engine.createObject("InterstitialNotice", &canvas.transform());
    notice.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {360, 120});
    auto& noticeImage = notice.addComponent<Image>();
    noticeImage.color = kNoticeColor;
    noticeImage.cornerRadius = 20;
    GameObject& caption = engine.createObject("Caption", &notice.transform());
    caption.addComponent<RectTransform>().stretch();
    auto& text = caption.addComponent<Text>();
    text.text = "Ad on its way...";
    text.fontSize = 28;
    // Added once the text is set, since that text serves as the key for the translation.
    caption.addComponent<I18nElement>();

    auto& ads = kit.addComponent<AdsManager>();
    ads.iBanner = &banner;
    ads.iInterstitial = &noticeImage;
}

} // namespace

std::filesystem::path KitTemplate::configFile(const std::filesystem::path& dataDir) {
    return dataDir / "kit.json";
}

std::filesystem::path KitTemplate::defaultResourceDir() {
    return LF_RESOURCE_DIR;
}

void KitTemplate::registerAll(Engine& engine, const std::shared_ptr<BKConfig>& config,
                              std::optional<uint64_t> sampleSeed, const std::filesystem::path& resourceDir) {
    engine.resources().setRoot(resourceDir);
    engine.resources().addTemplate(
        {"BKManager", [config, sampleSeed](GameObject& kit) {
             kit.addComponent<BKManager>().bkConfig = config;
             kit.addComponent<BKDataManager>();
             // The tables come before I18nManager, which is handed their address on the next line.
             auto& tables = kit.addComponent<I18nResourcesManager>();
             kit.addComponent<I18nManager>().i18NResourcesManager = &tables;
             auto& samples = kit.addComponent<ABTestingManager>();
             // Tests whether a seed was given, not its value, so a seed of 0 counts too. The
             // reseed has to happen before the settings panel below reads the sample.
             if (sampleSeed) {
                 samples.random().reseed(*sampleSeed);
             }
             // The reference is kept because the backend it needs is only created further down,
             // after the ads.
             auto& mmp = kit.addComponent<MmpManager>();
             kit.addComponent<NoInternetManager>();
             kit.addComponent<RequestManager>();
             kit.addComponent<AnalyticsManager>();
             addAds(kit);
             // Switched on by the dispatcher when the ad mediation is ready.
             GameObject& backend = kit.engine().createObject("Attribution", &kit.transform());
             // Switched off before the backend component is added, so that LogMmpBackend never
             // sits on an active object while the kit is being assembled.
             backend.setActive(false);
             mmp.attributionBackend = &backend.addComponent<LogMmpBackend>();
             // Last: the panel reads the A/B sample when it is created.
             KitSettingsContent::build(kit, std::make_shared<BKSettingsServices>(kit.engine()));
             // After the panel, whose scene start adds the kit's own tools first.
             kit.addComponent<TesterTools>();
         }});
}

} // namespace lf
