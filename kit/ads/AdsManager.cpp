/*
 * Runs the banner, interstitial and rewarded ads on top of the mediation SDK. onCreate starts the
 * SDK if at least one ad key is configured, and the SDK's initialized notification then sets up
 * each format that has a key. Full-screen formats work as a cycle: an ad is loaded ahead, shown on
 * request, and replaced by a new load once it is hidden or fails. The caller's callback is stored
 * at the show request and run when the ad is hidden, or at once when no ad can be shown. Game time
 * stands still while a full-screen ad is displayed.
 */
#include "kit/ads/AdsManager.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"
#include "engine/ui/Image.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/analytics/SessionData.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKConfigReader.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/core/MmpManager.hpp"

namespace lf {

namespace {

constexpr Color kTransparent{0, 0, 0, 0};
constexpr Color kOpaqueWhite{1, 1, 1, 1};
constexpr const char* kBannerPlacement = "MY_BANNER_PLACEMENT";
// A fixed wait shared by both full-screen formats; it does not grow, so loading is retried at this
// pace for as long as it fails.
constexpr float kLoadRetrySeconds = 2;

// The SDK outlives the kit; its notifications must not reach a controller that is gone.
template <class F> auto whileAlive(std::weak_ptr<GameObject> alive, F handler) {
    // The handler holds only a weak reference, so a listener does not keep the object alive.
    // Locking it keeps the object in memory for the length of the call, and the isDestroyed test
    // covers one that is already destroyed but still referenced elsewhere.
    return [alive = std::move(alive), handler](const auto&... args) {
        if (auto o = alive.lock(); o && !o->isDestroyed()) {
            handler(args...);
        }
    };
}

// Both full-screen formats share it: a load needs no action.
void ignoreLoaded(const std::string&, const AdInfo&) {}

// The consent flow's result is not used; one callback serves every request.
const std::function<void()>& consentFlowDone() {
    static const std::function<void()> done = [] {};
    return done;
}

} // namespace

// Holds the default until onCreate replaces it with the configured address.
std::string AdsManager::DATA_PRIVACY_URL = std::string(BKConfig::kDefaultPrivacyPolicyUrl);

AdMediation& AdsManager::sdk() const {
    return engine().adMediation();
}

// Precondition: the root manager exists. The key getters and most ad handlers rely on this as
// well.
BKConfig& AdsManager::config() const {
    return bkManager()->config();
}

// An empty key means the format is not in use: its setup returns early and its enable flag stays
// unset.
std::string AdsManager::GetInterstitialKey() const {
    return config().AndroidInterstitial;
}

std::string AdsManager::GetRewardedKey() const {
    return config().AndroidRewarded;
}

std::string AdsManager::GetBannerKey() const {
    return config().AndroidBanner;
}

void AdsManager::onCreate() {
    registerIn(&BKManager::adsManager);
    DATA_PRIVACY_URL = config().privacyPolicyUrl;
    // The banner backdrop and the interstitial cover start hidden and appear only with their ads.
    if (iBanner) {
        iBanner->gameObject().setActive(false);
    }
    if (iInterstitial) {
        iInterstitial->gameObject().setActive(false);
    }
    if (AnalyticsManager* analytics = bkManager()->analyticsManager) {
        // Analytics receives a pointer to a member of this object, which is why onDestroy has to
        // take it back.
        analytics->setAdsStatus(&status_);
    }
    // One key is enough to start the SDK; formats without a key drop out later, in their own
    // setup.
    if (GetInterstitialKey().empty() && GetRewardedKey().empty() && GetBannerKey().empty()) {
        BKConfig::LogWarning(engine().log(), "[Ads] not init");
        return;
    }
    InitMediation();
}

void AdsManager::onDestroy() {
    BaseManager::onDestroy();
    if (BKManager* root = bkManager(); root && root->analyticsManager) {
        root->analyticsManager->setAdsStatus(nullptr);
    }
    unregisterFrom(&BKManager::adsManager);
}

void AdsManager::onFrame() {
    // Counts in unscaled time, so the wait between interstitials also runs down while the game is
    // paused with a time scale of 0. It stops at the first value at or below zero.
    if (_delayInterstitial > 0) {
        _delayInterstitial -= engine().time().unscaledDeltaTime;
    }
}

void AdsManager::InitMediation() {
    // Added before initializeSdk, so the notification cannot arrive without a listener. The user
    // id and log settings are likewise in place before the start.
    sdk().sdkInitialized.addListener(
        whileAlive(gameObject().weakSelf(), [this](const AdSdkConfiguration& configuration) {
            OnSdkInitializedEvent(configuration);
        }));
    // The analytics service's hashed device key, never the machine's own identifier.
    RequestManager* requests = bkManager()->requestManager;
    sdk().setUserId(requests ? requests->GetDeviceKey() : "");
    bool verbose = hasFlag(config().activeLogs, BKLogCategories::AdMediation);
    sdk().setVerboseLogging(verbose);
    // This parameter has the opposite sense of the verbose flag, and is passed as text.
    sdk().setExtraParameter("disable_all_logs", verbose ? "false" : "true");
    sdk().initializeSdk();
}

void AdsManager::OnSdkInitializedEvent(const AdSdkConfiguration&) {
    // Started ahead of InitAds, so it is initialized before the first ad is requested.
    if (MmpManager* mmp = bkManager()->mmpManager) {
        mmp->Init();
    }
    InitAds();
}

void AdsManager::InitAds() {
    // Banners need the configuration switch as well as a key; the full-screen formats depend on
    // their keys alone.
    if (config().UseBanners) {
        InitializeBannerAds();
    }
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::setBackdropColor(bool transparent) {
    if (iBanner) {
        iBanner->color = transparent ? kTransparent : kOpaqueWhite;
    }
}

void AdsManager::SetBannerTransparency() {
    // An explicit override wins; without one the configuration decides.
    switch (_bannerTransparencyOverride) {
    case BooleanOverride::True:
        setBackdropColor(true);
        return;
    case BooleanOverride::False:
        setBackdropColor(false);
        return;
    case BooleanOverride::NoOverride:
        setBackdropColor(config().TransparentBannerBackground());
        return;
    }
}

void AdsManager::setBannerTransparencyOverride(BooleanOverride value) {
    _bannerTransparencyOverride = value;
    SetBannerTransparency();
}

void AdsManager::InitializeBannerAds() {
    SetBannerTransparency();
    setBackdropColor(config().TransparentBannerBackground());
    if (GetBannerKey().empty()) {
        return;
    }
    // Set before the HideBanner call below, which refuses to work while the flag is off.
    _isEnableBanner = true;
    CreateMediationBanner();
    AdFormatNotifications& banner = sdk().banner;
    banner.clicked.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        reportToAnalytics(AdEvent::BannerClick);
    }));
    // A show is counted per load, so a banner that refreshes itself with a new ad is reported
    // again.
    banner.loaded.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        _bannerLoaded = true;
        reportToAnalytics(AdEvent::BannerShow);
    }));
    banner.revenuePaid.addListener(
        whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo& info) {
            OnAdRevenuePaidEvent(RevenueList::Banner, info);
        }));
    if (config().UseBanners) {
        // Despite the name, passing false displays the banner.
        HideBanner(false);
    }
}

void AdsManager::CreateMediationBanner() {
    sdk().createBanner(GetBannerKey(), BannerPosition::BottomCenter);
    sdk().setBannerPlacement(GetBannerKey(), kBannerPlacement);
}

void AdsManager::HideBanner(bool hide) {
    if (!_isEnableBanner) {
        BKConfig::LogWarning(engine().log(), "[Ads] not init");
        return;
    }
    // Hiding keeps the banner in the SDK, so a later show needs no new createBanner call.
    if (hide) {
        sdk().hideBanner(GetBannerKey());
    } else {
        sdk().showBanner(GetBannerKey());
    }
    if (iBanner) {
        iBanner->gameObject().setActive(!hide);
    }
    // Records what was asked for; whether an ad has actually arrived is kept apart in
    // _bannerLoaded.
    _bannerShown = !hide;
}

void AdsManager::DisplayGDPR() {
    // Players in the GDPR region get the SDK's consent form again, where they can change their
    // choice; the others are sent to the privacy page.
    if (sdk().sdkConfiguration().consentFlowUserGeography == ConsentFlowGeography::Gdpr) {
        sdk().showConsentFlowForExistingUser(consentFlowDone());
        return;
    }
    // The address is public and writable; whatever it was set to, only a secure web page opens.
    if (!BKConfigReader::isHttpsAddress(DATA_PRIVACY_URL)) {
        engine().log().error("The privacy page's address is not an https:// address; nothing opened");
        return;
    }
    engine().device().openUrl(DATA_PRIVACY_URL);
}

void AdsManager::TimeScaleOff() {
    // Remembers the scale in force, so a game running at 0.5 comes back at 0.5 and not at 1. Calls
    // must alternate with TimeScaleOn: a second one in a row would save the 0 set here and leave
    // the game frozen.
    _onDisplayTimeScale = engine().time().timeScale;
    engine().time().timeScale = 0;
}

void AdsManager::TimeScaleOn() {
    engine().time().timeScale = _onDisplayTimeScale;
}

float AdsManager::GetInterstitialDelay() const {
    // Any negative override means none is set. Zero is a valid override and removes the wait.
    return delayInterstitialOverride >= 0 ? delayInterstitialOverride : config().InterstitialInterval;
}

void AdsManager::ResetInterstitialDelay() {
    _delayInterstitial = GetInterstitialDelay();
}

void AdsManager::InitializeInterstitialAds() {
    if (GetInterstitialKey().empty()) {
        return;
    }
    _isEnableInterstitial = true;
    // The countdown starts at setup, so the first interstitial also waits a full interval unless
    // forced.
    ResetInterstitialDelay();
    AdFormatNotifications& n = sdk().interstitial;
    n.loaded.addListener(ignoreLoaded);
    n.loadFailed.addListener(
        whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdErrorInfo&) {
            // Goes through invoke rather than loading at once, so a device that is offline does
            // not spin through failed requests.
            invoke([this] { LoadInterstitial(); }, kLoadRetrySeconds);
        }));
    // Here the load had worked and only the display failed, so a replacement is requested without
    // the wait.
    n.displayFailed.addListener(
        whileAlive(gameObject().weakSelf(),
                   [this](const std::string&, const AdErrorInfo&, const AdInfo&) { LoadInterstitial(); }));
    n.displayed.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        _interstitialVisible = true;
        TimeScaleOff();
        reportToAnalytics(AdEvent::InterstitialShow);
        if (BKDataManager* data = bkManager()->dataManager) {
            data->IncrementInterstitialsNb();
        }
    }));
    n.hidden.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        _interstitialVisible = false;
        // Time is running again and the next load is under way before the caller's callback, so
        // the callback finds the game in its normal state. The countdown restarts last, measuring
        // the interval from the end of this ad.
        TimeScaleOn();
        LoadInterstitial();
        if (iInterstitial) {
            iInterstitial->gameObject().setActive(false);
        }
        if (aInterstitial) {
            aInterstitial();
        }
        ResetInterstitialDelay();
    }));
    n.clicked.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        reportToAnalytics(AdEvent::InterstitialClick);
    }));
    n.revenuePaid.addListener(
        whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo& info) {
            OnAdRevenuePaidEvent(RevenueList::Interstitial, info);
        }));
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    sdk().loadInterstitial(GetInterstitialKey());
}

bool AdsManager::IsInterstitial(bool ignoreDelay) const {
    // Forcing skips the countdown only; the gate opened by an earlier request, the enable flag and
    // a loaded ad are still required.
    return _canDisplayInterstitial && _isEnableInterstitial && (_delayInterstitial <= 0 || ignoreDelay) &&
           sdk().isInterstitialReady(GetInterstitialKey());
}

// Tells whether an ad is loaded, regardless of the countdown and of the first-request gate, so a
// true result does not promise that ShowInterstitial will show it.
bool AdsManager::IsInterstitialAdReady() const {
    return _isEnableInterstitial && sdk().isInterstitialReady(GetInterstitialKey());
}

bool AdsManager::ShowInterstitial(std::function<void()> callback, float delay, bool force) {
    if (!IsInterstitial(force)) {
        // A refused request opens the gate for later ones, which is how the first request of a run
        // can pass without an ad. The callback runs immediately, so callers can put their next
        // step there whether or not an ad appears.
        _canDisplayInterstitial = true;
        if (callback) {
            callback();
        }
        return false;
    }
    if (iInterstitial) {
        // The cover appears for a delay of zero or more; a negative delay means show at once
        // without it.
        iInterstitial->gameObject().setActive(delay >= 0);
    }
    aInterstitial = std::move(callback);
    // With 1.5 the cover stays up for 1.5 seconds before the ad opens; with 0 or -1 the ad is
    // requested immediately.
    if (delay > 0) {
        invoke([this] { _ShowInterstitial(); }, delay);
    } else {
        _ShowInterstitial();
    }
    return true;
}

void AdsManager::_ShowInterstitial() {
    sdk().showInterstitial(GetInterstitialKey(), "", "");
}

bool AdsManager::resetsDelayAfterRewarded() const {
    switch (rewardedResetDelayOverride) {
    case BooleanOverride::True:
        return true;
    case BooleanOverride::False:
        return false;
    case BooleanOverride::NoOverride:
        break;
    }
    return config().rewardedResetDelay;
}

void AdsManager::InitializeRewardedAds() {
    if (GetRewardedKey().empty()) {
        return;
    }
    _isEnableRewarded = true;
    AdFormatNotifications& n = sdk().rewarded;
    n.loaded.addListener(ignoreLoaded);
    // The reward and the closing arrive as separate notifications. This one only notes the result,
    // and the hidden handler below passes it on to the caller.
    n.receivedReward.addListener(
        whileAlive(gameObject().weakSelf(),
                   [this](const std::string&, const AdReward&, const AdInfo&) { _finishRewarded = true; }));
    n.hidden.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        _rewardedVisible = false;
        TimeScaleOn();
        // The next ad is requested before the callback, so a caller offering another reward
        // straight away finds the load already started.
        LoadRewardedAd();
        if (aRewarded) {
            aRewarded(_finishRewarded);
        }
        // Lets a watched rewarded ad push the next interstitial back by a full interval.
        if (resetsDelayAfterRewarded()) {
            ResetInterstitialDelay();
        }
    }));
    n.loadFailed.addListener(
        whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdErrorInfo&) {
            invoke([this] { LoadRewardedAd(); }, kLoadRetrySeconds);
        }));
    n.displayFailed.addListener(
        whileAlive(gameObject().weakSelf(),
                   [this](const std::string&, const AdErrorInfo&, const AdInfo&) { LoadRewardedAd(); }));
    n.displayed.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        _rewardedVisible = true;
        TimeScaleOff();
        reportToAnalytics(AdEvent::RewardedShow);
        if (BKDataManager* data = bkManager()->dataManager) {
            data->IncrementRewardedsNb();
        }
    }));
    n.clicked.addListener(whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo&) {
        reportToAnalytics(AdEvent::RewardedClick);
    }));
    n.revenuePaid.addListener(
        whileAlive(gameObject().weakSelf(), [this](const std::string&, const AdInfo& info) {
            OnAdRevenuePaidEvent(RevenueList::Rewarded, info);
        }));
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    sdk().loadRewardedAd(GetRewardedKey());
}

bool AdsManager::IsRewardedAdReady() const {
    // The enable flag is tested first, so the SDK is not asked about an empty key.
    return _isEnableRewarded && sdk().isRewardedAdReady(GetRewardedKey());
}

bool AdsManager::ShowRewarded(std::function<void(bool)> callback) {
    aRewarded = std::move(callback);
    if (IsRewardedAdReady()) {
        // Cleared for each showing; otherwise a reward earned in an earlier ad would count for one
        // closed early.
        _finishRewarded = false;
        sdk().showRewardedAd(GetRewardedKey(), "", "");
        return true;
    }
    // Without a loaded ad the caller hears false right away, the same answer as for an ad that was
    // not finished.
    if (aRewarded) {
        aRewarded(false);
    }
    return false;
}

void AdsManager::reportToAnalytics(AdEvent event) {
    AnalyticsManager* analytics = bkManager()->analyticsManager;
    if (!analytics) {
        return;
    }
    // Each event maps to one analytics call, so the SDK handlers need no null check for analytics
    // themselves.
    switch (event) {
    case AdEvent::BannerShow:
        analytics->BannerShow();
        return;
    case AdEvent::BannerClick:
        analytics->BannerClick();
        return;
    case AdEvent::InterstitialShow:
        analytics->InterstitialShow();
        return;
    case AdEvent::InterstitialClick:
        analytics->InterstitialClick();
        return;
    case AdEvent::RewardedShow:
        analytics->RewardedShow();
        return;
    case AdEvent::RewardedClick:
        analytics->RewardedClick();
        return;
    }
}

AdData AdsManager::revenueRecord(const AdInfo& info) const {
    AdData ad;
    // The record stores less precision than the SDK reports, hence the explicit narrowing.
    ad.revenue = static_cast<float>(info.revenue);
    // The country comes from the SDK's configuration, as it belongs to the player's session and
    // not to the single ad.
    ad.country_code = sdk().sdkConfiguration().countryCode;
    ad.network_name = info.networkName;
    ad.network_placement = info.networkPlacement;
    ad.placement = info.placement;
    ad.ad_unit_id = info.adUnitIdentifier;
    ad.creative_id = info.creativeIdentifier;
    return ad;
}

void AdsManager::OnAdRevenuePaidEvent(RevenueList list, const AdInfo& info) {
    AnalyticsManager* analytics = bkManager()->analyticsManager;
    if (!analytics) {
        return;
    }
    SessionData& session = analytics->GetSession();
    // Bound by reference, so the push below adds to the session's own list for that format.
    // Nothing is sent from here; the records stay with the session.
    std::vector<AdData>& records = list == RevenueList::Banner         ? session.ads_banner
                                   : list == RevenueList::Interstitial ? session.ads_interstitial
                                                                       : session.ads_rewarded;
    records.push_back(revenueRecord(info));
}

} // namespace lf
