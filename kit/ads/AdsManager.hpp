#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/AdMediation.hpp"
#include "kit/ads/BooleanOverride.hpp"
#include "kit/analytics/AdData.hpp"
#include "kit/analytics/AdsStatus.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class Image;
class BKConfig;

// The kit's advertising controller, the only code that talks to the ad-mediation SDK. Created with
// the kit, it starts the SDK when an ad unit is configured; once the SDK is initialised it starts
// the attribution dispatcher, puts up the bottom banner and keeps an interstitial and a rewarded
// ad loaded. Full-screen ads freeze the game's time while they are up; the interstitial countdown
// runs on unscaled time so it keeps going meanwhile.
class AdsManager : public BaseManager {
public:
    // The publisher's privacy-policy page, opened outside consent regions: the configuration's
    // privacyPolicyUrl from the controller's creation on.
    static std::string DATA_PRIVACY_URL;

    bool isConsentFlowShown = false;
    int consentFlowStatus = 0;
    // Set on the template: the notice shown while an interstitial is pending, and the banner's backdrop.
    Image* iInterstitial = nullptr;
    Image* iBanner = nullptr;
    std::function<void(bool)> aRewarded;
    std::function<void()> aInterstitial;
    // When 0 or more, replaces the configured interstitial interval (from the next restart on).
    float delayInterstitialOverride = -1;
    BooleanOverride rewardedResetDelayOverride = BooleanOverride::NoOverride;

    bool rewardedVisible() const { return _rewardedVisible; }
    bool interstitialVisible() const { return _interstitialVisible; }
    bool IsInterstitialOrRewardedVisible() const { return _rewardedVisible || _interstitialVisible; }
    // Seconds left before an interstitial may show.
    float delayInterstitial() const { return _delayInterstitial; }
    BooleanOverride bannerTransparencyOverride() const { return _bannerTransparencyOverride; }
    // Applies the backdrop rule again at once.
    void setBannerTransparencyOverride(BooleanOverride value);

    void HideBanner(bool hide);
    // The SDK's consent flow inside the GDPR region, the privacy page everywhere else.
    void DisplayGDPR();
    void TimeScaleOff();
    void TimeScaleOn();
    std::string GetAppTrackingStatus() const { return ""; }

    // True when an interstitial will be shown, after `delay` seconds of game time when above 0
    // (the notice image shows meanwhile unless delay is negative). `force` skips the countdown.
    // The first request of a run never shows one: it only enables the later ones.
    bool ShowInterstitial(std::function<void()> callback = {}, float delay = -1, bool force = false);
    bool IsInterstitial(bool ignoreDelay) const;
    void ResetInterstitialDelay();
    float GetInterstitialDelay() const;
    // Calls back with true when the ad ran to its reward; with false at once when none is ready.
    bool ShowRewarded(std::function<void(bool)> callback);
    bool IsRewardedAdReady() const;
    bool IsRewardBasedVideo() const { return IsRewardedAdReady(); }

    std::string GetInterstitialKey() const;
    std::string GetRewardedKey() const;
    std::string GetBannerKey() const;

    // What the analytics service reads of this controller.
    const AdsStatus& analyticsStatus() const { return status_; }

    // Read-side views for testers and the run summary.
    // The banner is shown and has had a creative to show.
    bool IsBannerShown() const { return _isEnableBanner && _bannerShown && _bannerLoaded; }
    bool IsInterstitialAdReady() const;

protected:
    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    AdMediation& sdk() const;
    BKConfig& config() const;
    void InitMediation();
    void OnSdkInitializedEvent(const AdSdkConfiguration& configuration);
    void InitAds();
    void SetBannerTransparency();
    void setBackdropColor(bool transparent);
    void InitializeBannerAds();
    void CreateMediationBanner();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void _ShowInterstitial();
    bool resetsDelayAfterRewarded() const;
    // Where the analytics service takes the ad events and revenue records.
    enum class AdEvent {
        BannerShow,
        BannerClick,
        InterstitialShow,
        InterstitialClick,
        RewardedShow,
        RewardedClick
    };
    enum class RevenueList { Banner, Interstitial, Rewarded };
    void reportToAnalytics(AdEvent event);
    void OnAdRevenuePaidEvent(RevenueList list, const AdInfo& info);
    AdData revenueRecord(const AdInfo& info) const;

    class Status : public AdsStatus {
    public:
        explicit Status(const AdsManager& ads) : ads_(ads) {}
        bool IsInterstitialOrRewardedVisible() const override {
            return ads_.IsInterstitialOrRewardedVisible();
        }
        bool isConsentFlowShown() const override { return ads_.isConsentFlowShown; }
        int consentFlowStatus() const override { return ads_.consentFlowStatus; }
        std::string GetAppTrackingStatus() const override { return ads_.GetAppTrackingStatus(); }

    private:
        const AdsManager& ads_;
    };

    Status status_{*this};
    bool _rewardedVisible = false;
    bool _interstitialVisible = false;
    bool _finishRewarded = false;
    float _delayInterstitial = 0;
    BooleanOverride _bannerTransparencyOverride = BooleanOverride::NoOverride;
    bool _isEnableRewarded = false;
    bool _isEnableInterstitial = false;
    bool _isEnableBanner = false;
    bool _canDisplayInterstitial = false;
    float _onDisplayTimeScale = 0;
    bool _bannerShown = false;
    bool _bannerLoaded = false;
};

} // namespace lf
