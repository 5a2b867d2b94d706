/*
 * Implements the ad interface with calls that do nothing, so callers can use it without a separate
 * path for builds that lack an SDK. It keeps no state and ignores its arguments, so calls may come
 * in any order.
 */
#pragma once

#include "engine/platform/AdMediation.hpp"

namespace lf {

// No SDK in this build: it never reports initialised, has no ad ready and shows nothing.
class NullAdMediation : public AdMediation {
public:
    void setUserId(const std::string&) override {}
    void setVerboseLogging(bool) override {}
    void setExtraParameter(const std::string&, const std::string&) override {}
    void initializeSdk() override {}
    AdSdkConfiguration sdkConfiguration() const override { return {}; }
    // The callback is dropped without being run, so no caller may depend on it to continue.
    void showConsentFlowForExistingUser(std::function<void()>) override {}
    void showMediationDebugger() override {}
    void createBanner(const std::string&, BannerPosition) override {}
    void setBannerPlacement(const std::string&, const std::string&) override {}
    void showBanner(const std::string&) override {}
    void hideBanner(const std::string&) override {}
    void loadInterstitial(const std::string&) override {}
    // Stays false even after loadInterstitial().
    bool isInterstitialReady(const std::string&) const override { return false; }
    void showInterstitial(const std::string&, const std::string&, const std::string&) override {}
    void loadRewardedAd(const std::string&) override {}
    bool isRewardedAdReady(const std::string&) const override { return false; }
    void showRewardedAd(const std::string&, const std::string&, const std::string&) override {}
};

} // namespace lf
