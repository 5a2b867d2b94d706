#pragma once

#include <nlohmann/json.hpp>

#include "kit/analytics/AppData.hpp"

namespace lf {

// Writes the analytics records member by member in their declared order, absent texts and objects
// as null, as the games service reads them.
class AnalyticsJson {
public:
    // The member name of the attribution record inside a session.
    static constexpr const char* kAttributionMember = "housemmp";

    static nlohmann::ordered_json write(const AppData& app);
    static nlohmann::ordered_json write(const SessionData& session);
    static nlohmann::ordered_json write(const GameData& game);
    static nlohmann::ordered_json write(const AdData& ad);
};

} // namespace lf
