#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.hpp"
#include "engine/platform/Random.hpp"
#include "kit/ads/HouseAdSettings.hpp"

namespace lf {

class Engine;
class HouseAdPresenter;

// Our own ad network behind the mediation interface: it serves the game's cross-promotion
// creatives. Loads take a while and may find no fill, shows may fail, both on a seeded stream of
// its own so a seeded run is repeatable. Time runs on the engine's unscaled clock, since a
// full-screen ad freezes the game's. Starting the SDK creates its presenter (a scene object kept
// across loads) whose frame tick delivers the notifications and draws the ads.
class HouseAdNetwork : public AdMediation {
public:
    enum class Format { Banner, Interstitial, Rewarded };
    enum class LoadState { Idle, Loading, Ready, Showing };

    struct Unit {
        std::string id;
        Format format = Format::Banner;
        LoadState state = LoadState::Idle;
        std::string placement;
        AdInfo ad;
        double dueAt = 0; // end of the load, or the banner's next refresh
    };

    // The full-screen ad on screen, if any.
    struct FullScreen {
        std::string unit;
        Format format = Format::Interstitial;
        AdInfo ad;
        bool visible = false; // "displayed" was delivered
        double shownAt = 0;
        bool rewardEarned = false;
        bool closing = false;
    };

    static constexpr size_t kEventsKept = 8;

    HouseAdNetwork(Engine& engine, HouseAdSettings settings, uint64_t seed);

    // Nobody is there to close a full-screen ad (a headless run without the built-in player): it
    // closes by itself once it has run its length, a rewarded one after its reward.
    bool closesUnattended = false;

    void setUserId(const std::string& userId) override { userId_ = userId; }
    void setVerboseLogging(bool verbose) override { verbose_ = verbose; }
    void setExtraParameter(const std::string& key, const std::string& value) override;
    void initializeSdk() override;
    AdSdkConfiguration sdkConfiguration() const override;
    void showConsentFlowForExistingUser(std::function<void()> onCompleted) override;
    void showMediationDebugger() override { debuggerShown_ = true; }

    void createBanner(const std::string& adUnit, BannerPosition position) override;
    void setBannerPlacement(const std::string& adUnit, const std::string& placement) override;
    void showBanner(const std::string& adUnit) override;
    void hideBanner(const std::string& adUnit) override;

    void loadInterstitial(const std::string& adUnit) override { load(adUnit, Format::Interstitial); }
    bool isInterstitialReady(const std::string& adUnit) const override;
    void showInterstitial(const std::string& adUnit, const std::string& placement,
                          const std::string& customData) override;

    void loadRewardedAd(const std::string& adUnit) override { load(adUnit, Format::Rewarded); }
    bool isRewardedAdReady(const std::string& adUnit) const override;
    void showRewardedAd(const std::string& adUnit, const std::string& placement,
                        const std::string& customData) override;

    // The presenter's frame tick: due loads, refreshes, countdowns, then queued notifications.
    void update();

    // What the presenter draws and the player's taps on it.
    bool initialized() const { return initialized_; }
    const std::vector<Unit>& units() const { return units_; }
    const Unit* bannerOnScreen() const;
    const std::optional<FullScreen>& fullScreen() const { return fullScreen_; }
    // Seconds until the close button appears (interstitial) or the reward is earned (rewarded).
    double fullScreenSecondsLeft() const;
    bool fullScreenClosable() const;
    void closeFullScreen();
    void clickFullScreen();
    void clickBanner();
    bool consentShown() const { return consentDone_ != nullptr; }
    void closeConsent();
    bool debuggerShown() const { return debuggerShown_; }
    void closeDebugger() { debuggerShown_ = false; }
    // The latest notifications, newest last, as the debugger lists them.
    const std::deque<std::string>& lastEvents() const { return events_; }
    const HouseAdSettings& settings() const { return settings_; }
    const std::string& userId() const { return userId_; }

private:
    Unit& unit(const std::string& id, Format format);
    const Unit* findUnit(const std::string& id) const;
    void load(const std::string& adUnit, Format format);
    void finishLoad(Unit& u);
    void showFullScreen(const std::string& adUnit, Format format, const std::string& placement);
    void failDisplay(const std::string& adUnit, Format format, const std::string& why);
    AdFormatNotifications& notificationsOf(Format format);
    AdInfo makeAd(const Unit& u);
    double now() const;
    bool rolls(double rate);
    // Delivered at the next update, in order.
    void post(std::string event, std::function<void()> deliver);
    void note(const std::string& event);
    void forcedFault(const std::string& what);
    void closeUnattended();

    Engine& engine_;
    HouseAdSettings settings_;
    Random random_;
    HouseAdPresenter* presenter_ = nullptr;
    std::string userId_;
    std::map<std::string, std::string> extras_;
    bool verbose_ = false;
    bool started_ = false;
    bool initialized_ = false;
    int framesToInit_ = 0;
    std::vector<Unit> units_;
    std::string bannerShown_;
    std::optional<FullScreen> fullScreen_;
    std::function<void()> consentDone_;
    bool debuggerShown_ = false;
    std::vector<std::function<void()>> queue_;
    std::deque<std::string> events_;
    int impressions_ = 0;
};

} // namespace lf
