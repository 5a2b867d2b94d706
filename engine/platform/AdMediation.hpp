#pragma once

#include <functional>
#include <string>

#include "engine/ui/UiEvent.hpp"

namespace lf {

// Where the user's consent rules come from, as the mediation SDK determined it.
enum class ConsentFlowGeography { Unknown, Gdpr, Other };

// What the SDK reports once it is initialised, and later on request.
struct AdSdkConfiguration {
    std::string countryCode;
    ConsentFlowGeography consentFlowUserGeography = ConsentFlowGeography::Unknown;
};

// One ad that was loaded or shown.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    std::string creativeIdentifier;
    double revenue = 0;
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { BottomCenter };

template <class... Args> using AdNotification = UiEvent<Args...>;

// Every ad notification of one full-screen format. Banners use clicked, loaded and revenuePaid.
struct AdFormatNotifications {
    AdNotification<const std::string&, const AdInfo&> loaded;
    AdNotification<const std::string&, const AdErrorInfo&> loadFailed;
    AdNotification<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
    AdNotification<const std::string&, const AdInfo&> displayed;
    AdNotification<const std::string&, const AdInfo&> hidden;
    AdNotification<const std::string&, const AdInfo&> clicked;
    AdNotification<const std::string&, const AdInfo&> revenuePaid;
    // Rewarded ads only: the viewer earned the reward.
    AdNotification<const std::string&, const AdReward&, const AdInfo&> receivedReward;
};

// The ad-mediation SDK as the kit sees it: start-up, consent, a bottom banner, interstitial and
// rewarded ads, and its debugger. Implementations deliver every notification on the main thread
// during a frame, never from inside the call that caused it, and never "hidden" before "displayed".
class AdMediation {
public:
    // Height of the strip a bottom banner occupies, in canvas units; layouts keep it free.
    static constexpr float kBannerHeightUnits = 70;

    virtual ~AdMediation() = default;

    AdNotification<const AdSdkConfiguration&> sdkInitialized;
    AdFormatNotifications banner;
    AdFormatNotifications interstitial;
    AdFormatNotifications rewarded;

    virtual void setUserId(const std::string& userId) = 0;
    virtual void setVerboseLogging(bool verbose) = 0;
    virtual void setExtraParameter(const std::string& key, const std::string& value) = 0;
    // Starts the SDK; sdkInitialized follows later.
    virtual void initializeSdk() = 0;
    virtual AdSdkConfiguration sdkConfiguration() const = 0;
    virtual void showConsentFlowForExistingUser(std::function<void()> onCompleted) = 0;
    virtual void showMediationDebugger() = 0;

    virtual void createBanner(const std::string& adUnit, BannerPosition position) = 0;
    virtual void setBannerPlacement(const std::string& adUnit, const std::string& placement) = 0;
    virtual void showBanner(const std::string& adUnit) = 0;
    virtual void hideBanner(const std::string& adUnit) = 0;

    virtual void loadInterstitial(const std::string& adUnit) = 0;
    virtual bool isInterstitialReady(const std::string& adUnit) const = 0;
    virtual void showInterstitial(const std::string& adUnit, const std::string& placement,
                                  const std::string& customData) = 0;

    virtual void loadRewardedAd(const std::string& adUnit) = 0;
    virtual bool isRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void showRewardedAd(const std::string& adUnit, const std::string& placement,
                                const std::string& customData) = 0;
};

} // namespace lf
