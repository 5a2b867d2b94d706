#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "kit/analytics/AppData.hpp"
#include "kit/analytics/NoAdsStatus.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class SessionOutbox;
class SessionUpload;

// The kit's analytics service. Keeps one record of the device and the game per app run and one
// session at a time: opened at start and at every resume, closed at every pause and at quit. A
// closed session goes into the outbox (a file in the data folder) and is sent to the games service
// from there (SessionUpload), also in later runs, until the service acknowledges or refuses it.
// Without a service address the analytics are off: sessions are neither kept nor sent, and an
// outbox of an earlier configuration is left as it is. In the session:
// the game records (opened and closed by the kit root's hooks), ad event counters and revenue
// records (reported by the advertising controller), custom events, play time in game time, the
// first frames' load time and the frame rates with and without a full-screen ad (unscaled time).
class AnalyticsManager : public BaseManager {
public:
    static constexpr int TIME_LOAD_NB = 10;
    static constexpr std::string_view kTag = "[Analytics Manager] ";
    static constexpr std::string_view kSessionPath = "analytics/session";
    static constexpr std::string_view kBundleId = "net.lanternfall.game";
    static constexpr std::string_view kMediationName = "HOUSEADS";
    static constexpr std::string_view kMmpName = "HOUSEMMP";
    static constexpr std::string_view kSubplatform = "Google";
    // How long the quit waits for the last answers before leaving their sessions to the next run.
    static constexpr std::chrono::milliseconds kQuitWait{500};
    // Records kept per list of a session (games, each kind of ad revenue); a session that outgrows
    // it reports its newest.
    static constexpr size_t kMaxRecordsPerList = 500;

    AnalyticsManager();
    ~AnalyticsManager() override;

    // The open session, created when there is none.
    SessionData& GetSession();
    bool hasSession() const { return _appData.session.has_value(); }
    void SessionStart();
    void SessionEnd();

    void OnGameStarted(int32_t level);
    void OnGameFinished(bool win, float score);

    void InterstitialShow() { AddEvent("interstitial_show", 1); }
    void InterstitialClick() { AddEvent("interstitial_click", 1); }
    void RewardedShow() { AddEvent("rewarded_show", 1); }
    void RewardedClick() { AddEvent("rewarded_click", 1); }
    void BannerShow() { AddEvent("banner_show", 1); }
    void BannerClick() { AddEvent("banner_click", 1); }
    // Counts "custom_event_" + key for keys 0 to 63; logs an error for any other key.
    void AddCustomEvent(int32_t key, int32_t amount);
    void AddEvent(const std::string& key, int32_t amount);

    // Milliseconds of game time since start (game seconds).
    int32_t GetPlaytime(double start) const;
    int32_t GetFps() const;
    int32_t GetFpsNoAds() const;
    int32_t GetFpsAds() const;
    std::string GetMMP() const;

    std::string GetAppJson() const;
    std::string GetSessionJson() const;

    // The advertising controller attaches itself here (and detaches with null when it goes).
    void setAdsStatus(AdsStatus* status) { adsStatus_ = status; }
    // Seconds on a steady clock for the outbox's back-off; tests put their own clock in.
    std::function<double()> clock;

    const AppData& appData() const { return _appData; }
    SessionOutbox& outbox() { return *outbox_; }
    // A service address is set: sessions are kept in the outbox and sent.
    bool keepsSessions() const { return keepsSessions_; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onAppPause(bool paused) override;
    void onAppQuit() override;
    void onDestroy() override;

private:
    const AdsStatus& ads() const { return adsStatus_ ? *adsStatus_ : static_cast<const AdsStatus&>(noAds_); }
    void BuildAppData();
    void CountFrame();
    void SendOutbox();
    void WaitForSends();
    void BoundSession(SessionData& session);
    std::string NewGuid();

    bool _onStart = false;
    AppData _appData;
    bool _gameOpen = false;
    double _gamePlaytime = 0;
    double _sessionPlaytime = 0;
    float _timeLoad = 0;
    int _timeNb = 0;
    double _fpsNoAdsTime = 0;
    int64_t _fpsNoAdsNb = 0;
    double _fpsAdsTime = 0;
    int64_t _fpsAdsNb = 0;
    std::chrono::system_clock::time_point pauseTime;
    // The frame loop stands still while paused, so the first frame after a resume carries the pause.
    bool skipNextFrame_ = false;
    bool wasPaused_ = false;

    NoAdsStatus noAds_;
    AdsStatus* adsStatus_ = nullptr;
    std::unique_ptr<SessionOutbox> outbox_;
    std::unique_ptr<SessionUpload> upload_;
    bool keepsSessions_ = false;
    bool saidLong_ = false;
    std::mt19937_64 guidSource_;
};

} // namespace lf
