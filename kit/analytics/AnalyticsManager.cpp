/*
 * Collects one session's games, events, ad records and frame rates, and hands the finished record
 * to an outbox for sending. A session opens at start, on resume or on first use, and closes on
 * pause or quit; closing fills in the totals, writes the JSON, stores it and only then tries to
 * send. Each frame feeds the frame counters, trims the open session and sends what is due. Without
 * a usable service address the counting goes on, but nothing is stored or sent.
 */
#include "kit/analytics/AnalyticsManager.hpp"

#include <cmath>
#include <thread>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "kit/analytics/AnalyticsJson.hpp"
#include "kit/analytics/RequestManager.hpp"
#include "kit/analytics/ServiceAddress.hpp"
#include "kit/analytics/SessionOutbox.hpp"
#include "kit/analytics/SessionUpload.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

namespace {

using Clock = std::chrono::steady_clock;

// Steady time does not jump when the system clock is set, but it means nothing as a date.
double steadySeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Rounds to the nearest integer, halves to even; 0 for an empty measure.
int32_t rate(int64_t frames, double seconds) {
    // Guards the division: no frames or no time gives 0. Otherwise 150 frames in 2.5 seconds give
    // 60.
    if (frames <= 0 || seconds <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(frames) / seconds));
}

int32_t roundSeconds(double seconds) {
    return static_cast<int32_t>(std::nearbyint(seconds));
}

std::string dump(const nlohmann::ordered_json& j) {
    // Writes a single line without indentation. Invalid UTF-8 is replaced instead of throwing, so
    // one bad device or ad text cannot stop the session from being written.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

AnalyticsManager::AnalyticsManager() : clock(steadySeconds), guidSource_(std::random_device{}()) {}

// Defaulted here, where the outbox and upload types are complete, as unique_ptr needs to delete
// them.
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::onCreate() {
    registerIn(&BKManager::analyticsManager);
    outbox_ = std::make_unique<SessionOutbox>(engine().dataFolder(), engine().log(), guidSource_());
    // Built from the outbox, so the outbox must come first. The lambda looks up the clock member
    // at each call, so a clock replaced later takes effect here too.
    upload_ = std::make_unique<SessionUpload>(*outbox_, engine().log(), [this] { return clock(); });
    BKManager* root = bkManager();
    std::string address = root && root->bkConfig ? root->bkConfig->analyticsBaseUrl : std::string{};
    // An empty reason means the address is usable. An unset address and a refused one each give
    // their own text for the log line below.
    std::string why = address.empty() ? "no games service address is set (analyticsBaseUrl)"
                      : ServiceAddress::problem(address).empty()
                          ? ""
                          : ServiceAddress::refusal("analyticsBaseUrl", address);
    keepsSessions_ = why.empty();
    if (!keepsSessions_) {
        // An outbox of an earlier configuration stays on disk untouched until an address is set.
        engine().log().info(std::string(kTag) + "Analytics are off: " + why +
                            "; sessions are neither kept nor sent");
        return;
    }
    outbox_->load();
}

void AnalyticsManager::onDestroy() {
    BaseManager::onDestroy();
    // The upload goes before the outbox it was built on.
    upload_.reset();
    unregisterFrom(&BKManager::analyticsManager);
}

// The app data is filled before the session opens. The flag comes last, so pause and resume calls
// that arrive earlier are ignored by onAppPause.
void AnalyticsManager::onStart() {
    BuildAppData();
    SessionStart();
    _onStart = true;
}

void AnalyticsManager::BuildAppData() {
    BKManager* root = bkManager();
    RequestManager* requests = root ? root->requestManager : nullptr;
    // Without a request manager the device and game fields keep their defaults; the SDK version is
    // still set.
    if (requests) {
        const DeviceFacts& facts = requests->deviceFacts();
        _appData.device_key = requests->GetDeviceKey();
        _appData.device_platform = requests->GetDevicePlatform();
        _appData.device_advertising_id = requests->GetAdvertisingId();
        _appData.device_model = facts.model;
        _appData.device_os_version = facts.osVersion;
        _appData.device_memory_size = facts.memoryMegabytes;
        _appData.device_processor_count = facts.processorCount;
        _appData.device_processor_frequency = facts.processorMegahertz;
        _appData.device_processor_type = facts.processorType;
        _appData.game_key = requests->GetGameKey();
        _appData.game_version = requests->GetGameVersion();
        _appData.game_ab_testing = requests->GetGameAbTesting();
    }
    _appData.sdk_version = std::string(BKConfig::VERSION);
}

// Returns the open session or opens one, so a game or event reported while none is open starts a
// new session rather than being lost.
SessionData& AnalyticsManager::GetSession() {
    if (_appData.session) {
        return *_appData.session;
    }
    SessionData& session = _appData.session.emplace();
    // Holds the engine time at which the session opened, not a duration; GetPlaytime subtracts it
    // later.
    _sessionPlaytime = engine().time().time;
    session.key = NewGuid();
    session.bundleID = std::string(kBundleId);
    session.mmp = GetMMP();
    session.mediation = std::string(kMediationName);
    // The desktop reports no installing app, and the attribution stand-in keeps no record.
    session.installerName = std::nullopt;
    session.attribution = std::nullopt;
    session.subplatform = std::string(kSubplatform);
    return session;
}

void AnalyticsManager::SessionStart() {
    GetSession();
}

// Does nothing when no session is open, so a quit that follows a pause does not report the same
// session twice.
void AnalyticsManager::SessionEnd() {
    if (!_appData.session) {
        return;
    }
    BKManager* root = bkManager();
    SessionData& s = *_appData.session;
    if (root && root->requestManager) {
        // Read again, so the record carries the value at the end of the session and not the one
        // from start-up.
        _appData.device_advertising_id = root->requestManager->GetAdvertisingId();
    }
    s.is_first = root && root->IsFirstTimeAppLaunched();
    s.is_consent_flow_shown = ads().isConsentFlowShown();
    s.consent_flow_status = ads().consentFlowStatus();
    s.playtime = GetPlaytime(_sessionPlaytime);
    s.time_load = roundSeconds(_timeLoad);
    s.time_ads = roundSeconds(_fpsAdsTime);
    s.time_no_ads = roundSeconds(_fpsNoAdsTime);
    s.fps = GetFps();
    s.fps_ads = GetFpsAds();
    s.fps_no_ads = GetFpsNoAds();
    s.app_tracking_status = ads().GetAppTrackingStatus();
    if (!s.games.empty()) {
        s.games.back().playtime = GetPlaytime(_gamePlaytime);
    }
    // Trimmed before writing, since records may have been added after the last frame's trim.
    BoundSession(s);
    // Kept before it is sent, so neither a failed send nor a quit loses it.
    if (keepsSessions_) {
        // GetAppJson writes the session as part of the app data, so this must run before the reset
        // below, which also ends the reference s.
        outbox_->add(s.key, GetAppJson(), clock());
        SendOutbox();
    }
    _appData.session.reset();
    _gameOpen = false;
}

void AnalyticsManager::OnGameStarted(int32_t level) {
    SessionData& session = GetSession();
    // A game still open when the next one starts is never finished: its playtime is fixed here,
    // its status stays "START" and it remains counted in nb_start.
    if (_gameOpen && !session.games.empty()) {
        session.games.back().playtime = GetPlaytime(_gamePlaytime);
    }
    GameData game;
    game.level = level;
    game.status = "START";
    _gamePlaytime = engine().time().time;
    session.games.push_back(game);
    _gameOpen = true;
    ++session.nb_start;
    BoundSession(session);
}

// Keeps the newest kMaxRecordsPerList entries of each list by erasing from the front, so a list
// three over the limit loses its three oldest. Events are not trimmed; AddEvent already merges
// them by name.
void AnalyticsManager::BoundSession(SessionData& session) {
    size_t left = 0;
    for (auto* list : {&session.ads_interstitial, &session.ads_rewarded, &session.ads_banner}) {
        if (list->size() > kMaxRecordsPerList) {
            left += list->size() - kMaxRecordsPerList;
            list->erase(list->begin(), list->end() - static_cast<std::ptrdiff_t>(kMaxRecordsPerList));
        }
    }
    // The open game is the newest, so it always stays.
    if (session.games.size() > kMaxRecordsPerList) {
        left += session.games.size() - kMaxRecordsPerList;
        session.games.erase(session.games.begin(),
                            session.games.end() - static_cast<std::ptrdiff_t>(kMaxRecordsPerList));
    }
    // The count is tested first, so the flag is set only once something was dropped. After that
    // the warning stays quiet, for later sessions too.
    if (left > 0 && !std::exchange(saidLong_, true)) {
        engine().log().warning(std::string(kTag) + "Session " + session.key + " has more than " +
                               std::to_string(kMaxRecordsPerList) +
                               " records of one kind; it reports the newest of each");
    }
}

void AnalyticsManager::OnGameFinished(bool win, float score) {
    // A finish without an open game is ignored, so a repeated call cannot count a result twice.
    if (!_gameOpen || !_appData.session || _appData.session->games.empty()) {
        return;
    }
    SessionData& session = *_appData.session;
    GameData& game = session.games.back();
    game.score = score;
    game.playtime = GetPlaytime(_gamePlaytime);
    // nb_start counts only games without a result: three starts, one win and one loss leave
    // nb_start, nb_win and nb_lose at 1 each.
    --session.nb_start;
    if (win) {
        game.status = "WIN";
        ++session.nb_win;
    } else {
        game.status = "LOSE";
        ++session.nb_lose;
    }
    _gameOpen = false;
}

// Adds to the existing entry of that name, or appends a new one, so each name appears once, in
// order of first use.
void AnalyticsManager::AddEvent(const std::string& key, int32_t amount) {
    auto& events = GetSession().events;
    for (auto& [name, count] : events) {
        if (name == key) {
            count += amount;
            return;
        }
    }
    events.emplace_back(key, amount);
}

void AnalyticsManager::AddCustomEvent(int32_t key, int32_t amount) {
    // An ID outside the range is logged and dropped; 7 becomes "custom_event_7".
    if (key < 0 || key > 63) {
        engine().log().error(std::string(kTag) +
                             "The custom event ID  you are trying to send is out of bounds. "
                             "Please have it between 0 and 63 included");
        return;
    }
    AddEvent("custom_event_" + std::to_string(key), amount);
}

// Engine seconds to whole milliseconds, with the fraction cut off: a start at 10 and a time of
// 12.3456 give 2345.
int32_t AnalyticsManager::GetPlaytime(double start) const {
    return static_cast<int32_t>((engine().time().time - start) * 1000.0);
}

// Divides total frames by total time instead of averaging the two rates: 540 frames in 9 seconds
// without ads and 10 in 1 second with ads give 55, not 35.
int32_t AnalyticsManager::GetFps() const {
    return rate(_fpsNoAdsNb + _fpsAdsNb, _fpsNoAdsTime + _fpsAdsTime);
}

int32_t AnalyticsManager::GetFpsNoAds() const {
    return rate(_fpsNoAdsNb, _fpsNoAdsTime);
}

int32_t AnalyticsManager::GetFpsAds() const {
    return rate(_fpsAdsNb, _fpsAdsTime);
}

// Gives an empty text when attribution is off or there is no configuration; the session then
// writes "" for it, not null.
std::string AnalyticsManager::GetMMP() const {
    BKManager* root = bkManager();
    return root && root->bkConfig && root->bkConfig->MmpAttribution ? std::string(kMmpName) : std::string{};
}

std::string AnalyticsManager::GetAppJson() const {
    return dump(AnalyticsJson::write(_appData));
}

std::string AnalyticsManager::GetSessionJson() const {
    return _appData.session ? dump(AnalyticsJson::write(*_appData.session)) : "null";
}

void AnalyticsManager::onFrame() {
    CountFrame();
    if (_appData.session) {
        // The ad side appends revenue records straight to the session.
        BoundSession(*_appData.session);
    }
    SendOutbox();
}

void AnalyticsManager::CountFrame() {
    float unscaled = engine().time().unscaledDeltaTime;
    // Load time is the summed length of the first TIME_LOAD_NB frames. Those frames also go into
    // the frame rate totals below.
    if (_timeNb < TIME_LOAD_NB) {
        _timeLoad += unscaled;
        ++_timeNb;
    }
    // Drops the first frame after a resume from the frame rates, as its length can include the
    // pause. The exchange clears the flag, so just one frame is skipped.
    if (std::exchange(skipNextFrame_, false)) {
        return;
    }
    if (ads().IsInterstitialOrRewardedVisible()) {
        _fpsAdsTime += unscaled;
        ++_fpsAdsNb;
    } else {
        _fpsNoAdsTime += unscaled;
        ++_fpsNoAdsNb;
    }
}

void AnalyticsManager::SendOutbox() {
    BKManager* root = bkManager();
    RequestManager* requests = root ? root->requestManager : nullptr;
    // The upload is tested before it is asked for due work, because onDestroy releases it. When a
    // condition fails the sessions simply wait in the outbox for a later frame.
    if (!keepsSessions_ || !upload_ || !requests || !upload_->hasDue() || !requests->canSend()) {
        return;
    }
    upload_->pump(*requests, requests->GetUrlEmpty(kSessionPath));
}

void AnalyticsManager::onAppPause(bool paused) {
    if (!_onStart) {
        return;
    }
    if (paused) {
        SessionEnd();
        pauseTime = engine().calendar().now();
        wasPaused_ = true;
        return;
    }
    SessionStart();
    // Only a resume that follows a pause skips a frame. A resume without one finds the session
    // still open, and SessionStart leaves it as it is.
    skipNextFrame_ = std::exchange(wasPaused_, false);
}

void AnalyticsManager::onAppQuit() {
    BaseManager::onAppQuit();
    // Ending the session puts it in the outbox and starts sending, so it must come before the
    // wait.
    SessionEnd();
    WaitForSends();
}

void AnalyticsManager::WaitForSends() {
    BKManager* root = bkManager();
    RequestManager* requests = root ? root->requestManager : nullptr;
    if (!requests) {
        return;
    }
    // Uses the real steady clock rather than the replaceable clock member, so a substituted clock
    // that stands still cannot hold up the quit.
    auto deadline = Clock::now() + kQuitWait;
    while (outbox_->sendingCount() > 0 && Clock::now() < deadline) {
        // Finished requests are handled here because no more frames are relied on to do it. The
        // count is read again afterwards, to leave without a last sleep once nothing is being
        // sent.
        requests->handleAllFinished();
        if (outbox_->sendingCount() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

std::string AnalyticsManager::NewGuid() {
    uint64_t high = guidSource_();
    uint64_t low = guidSource_();
    // Version 4 (random) and the standard variant.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The third group therefore starts with 4 and the fourth with 8, 9, a or b; the other 122 bits
    // stay random.
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // 32 hex digits, four dashes and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace lf
