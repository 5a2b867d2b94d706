#pragma once

#include <string>

namespace lf {

// What the analytics reads from the advertising controller: whether a full-screen ad covers the
// game (every frame) and the consent and tracking state (at session end). The advertising
// controller implements it; until one is attached the analytics uses NoAdsStatus.
class AdsStatus {
public:
    virtual ~AdsStatus() = default;

    virtual bool IsInterstitialOrRewardedVisible() const = 0;
    virtual bool isConsentFlowShown() const = 0;
    virtual int consentFlowStatus() const = 0;
    // "" on this platform.
    virtual std::string GetAppTrackingStatus() const = 0;
};

} // namespace lf
