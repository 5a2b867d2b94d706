#pragma once

#include "kit/analytics/AdsStatus.hpp"

namespace lf {

// The stand-in until an advertising controller attaches: no ad on screen, no consent flow, no
// tracking status.
class NoAdsStatus : public AdsStatus {
public:
    bool IsInterstitialOrRewardedVisible() const override { return false; }
    bool isConsentFlowShown() const override { return false; }
    int consentFlowStatus() const override { return 0; }
    std::string GetAppTrackingStatus() const override { return ""; }
};

} // namespace lf
