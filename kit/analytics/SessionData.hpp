#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/analytics/AdData.hpp"
#include "kit/analytics/GameData.hpp"

namespace lf {

// One foreground period of the app. The members are written to JSON in this order; the timing and
// status members are filled when the session ends.
struct SessionData {
    std::string key;
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int32_t consent_flow_status = 0;
    int32_t nb_start = 0;
    int32_t nb_win = 0;
    int32_t nb_lose = 0;
    int32_t playtime = 0;
    int32_t time_load = 0;
    int32_t time_no_ads = 0;
    int32_t time_ads = 0;
    int32_t fps = 0;
    int32_t fps_no_ads = 0;
    int32_t fps_ads = 0;
    std::optional<std::string> app_tracking_status;
    std::optional<std::string> push_notif_status;
    // The attribution backend's record, written under its own name; null while it has none.
    std::optional<nlohmann::ordered_json> attribution;
    std::optional<std::string> bundleID;
    std::optional<std::string> mmp;
    std::optional<std::string> mediation;
    std::optional<std::string> installerName;
    std::optional<std::string> subplatform;
    // Event counters in the order they were first counted.
    std::vector<std::pair<std::string, int32_t>> events;
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
};

} // namespace lf
