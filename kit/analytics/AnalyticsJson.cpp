/*
 * Turns the analytics records into JSON trees, with AppData at the root, its session inside it and
 * the session's games and ads inside that. The ordered JSON type keeps members in the order they
 * are assigned, so the order of the statements in each write() is the order of the output. Nothing
 * is kept between calls.
 */
#include "kit/analytics/AnalyticsJson.hpp"

#include <cstdio>
#include <cstdlib>

namespace lf {

namespace {

using Json = nlohmann::ordered_json;

// A 32-bit value as its shortest decimal text, so 0.0004f is written 0.0004, not its double expansion.
double shortest(float value) {
    // Tries one significant digit, then two, up to eight, until the text reads back as the same
    // float. For 0.012f, "0.01" fails and "0.012" matches, so the double 0.012 is returned.
    char text[32];
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return std::strtod(text, nullptr);
        }
    }
    // Reached when eight digits are not enough, and for NaN, which equals nothing; the plain
    // widened value is used.
    return value;
}

// Only an absent value becomes null; a text that is present but empty is written as "".
template <class T> Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

template <class T> Json list(const std::vector<T>& items) {
    // Made an array up front, so an empty list is written as [] and not as null.
    Json out = Json::array();
    for (const T& item : items) {
        out.push_back(AnalyticsJson::write(item));
    }
    return out;
}

} // namespace

Json AnalyticsJson::write(const AdData& ad) {
    Json j;
    j["revenue"] = shortest(ad.revenue);
    j["country_code"] = orNull(ad.country_code);
    j["currency"] = orNull(ad.currency);
    j["network_name"] = orNull(ad.network_name);
    j["ad_unit_id"] = orNull(ad.ad_unit_id);
    j["network_placement"] = orNull(ad.network_placement);
    j["placement"] = orNull(ad.placement);
    j["creative_id"] = orNull(ad.creative_id);
    return j;
}

Json AnalyticsJson::write(const GameData& game) {
    Json j;
    j["level"] = game.level;
    j["score"] = shortest(game.score);
    j["status"] = game.status;
    j["playtime"] = game.playtime;
    return j;
}

Json AnalyticsJson::write(const SessionData& s) {
    Json j;
    j["key"] = s.key;
    j["is_first"] = s.is_first;
    j["is_consent_flow_shown"] = s.is_consent_flow_shown;
    j["consent_flow_status"] = s.consent_flow_status;
    j["nb_start"] = s.nb_start;
    j["nb_win"] = s.nb_win;
    j["nb_lose"] = s.nb_lose;
    j["playtime"] = s.playtime;
    j["time_load"] = s.time_load;
    j["time_no_ads"] = s.time_no_ads;
    j["time_ads"] = s.time_ads;
    j["fps"] = s.fps;
    j["fps_no_ads"] = s.fps_no_ads;
    j["fps_ads"] = s.fps_ads;
    j["app_tracking_status"] = orNull(s.app_tracking_status);
    j["push_notif_status"] = orNull(s.push_notif_status);
    j[kAttributionMember] = orNull(s.attribution);
    j["bundleID"] = orNull(s.bundleID);
    j["mmp"] = orNull(s.mmp);
    j["mediation"] = orNull(s.mediation);
    j["installerName"] = orNull(s.installerName);
    j["subplatform"] = orNull(s.subplatform);
    // Made an object up front, so a session without events writes {} instead of null. Names keep
    // the order of the list; a name listed twice would keep only its last count.
    Json events = Json::object();
    for (const auto& [name, count] : s.events) {
        events[name] = count;
    }
    j["events"] = events;
    j["games"] = list(s.games);
    j["inApps"] = Json::array();
    j["ads_interstitial"] = list(s.ads_interstitial);
    j["ads_rewarded"] = list(s.ads_rewarded);
    j["ads_banner"] = list(s.ads_banner);
    j["ads_inapp"] = Json::array();
    return j;
}

Json AnalyticsJson::write(const AppData& a) {
    Json j;
    j["device_key"] = a.device_key;
    j["device_platform"] = a.device_platform;
    j["device_advertising_id"] = a.device_advertising_id;
    j["device_model"] = a.device_model;
    j["device_os_version"] = a.device_os_version;
    j["device_memory_size"] = a.device_memory_size;
    j["device_processor_count"] = a.device_processor_count;
    j["device_processor_frequency"] = a.device_processor_frequency;
    j["device_processor_type"] = a.device_processor_type;
    j["game_key"] = a.game_key;
    j["game_version"] = a.game_version;
    j["game_ab_testing"] = orNull(a.game_ab_testing);
    j["sdk_version"] = a.sdk_version;
    // The session is nested whole, so the app record must be written while its session is still
    // open.
    j["session"] = a.session ? write(*a.session) : Json(nullptr);
    return j;
}

} // namespace lf
