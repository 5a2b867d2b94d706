#pragma once

#include <cstdio>
#include <string>

#include "kit/analytics/AnalyticsJson.hpp"

namespace lf::test {

// A session key in the kit's GUID form, distinct for each n.
inline std::string sessionKey(unsigned n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012u", n);
    return text;
}

// A session report as the kit writes it, with a game and an ad record; padding grows it by that
// many characters fill (in the device model).
inline std::string sessionReport(const std::string& key, size_t padding = 0, char fill = 'm') {
    AppData app;
    app.device_key = "device";
    app.device_model = std::string(padding, fill);
    app.game_key = "lf-game";
    app.game_ab_testing = "1-control";
    app.sdk_version = "2.5.0";
    SessionData& session = app.session.emplace();
    session.key = key;
    session.subplatform = "Google";
    session.events = {{"banner_show", 2}};
    session.games.push_back({3, 0.5f, "WIN", 1000});
    session.ads_banner.push_back({0.001f, "FR", std::nullopt, "house", "unit", std::nullopt, "banner", "c1"});
    return AnalyticsJson::write(app).dump();
}

} // namespace lf::test
