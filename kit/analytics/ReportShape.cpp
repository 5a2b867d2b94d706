/*
 * Walks a parsed report against fixed tables of member names and kinds and gives back the first
 * fault as text. ReportShape::problem checks the app record first, then the session inside it;
 * checkRecord hands each member to checkValue, which comes back through checkList for the lists of
 * games and ads. The path in where grows on the way down, so a fault names its place, as in
 * "session.games[2].score". The tables must change together with the JSON writer: a member added
 * on one side only makes every report fail.
 */
#include "kit/analytics/ReportShape.hpp"

#include <cstdint>
#include <limits>
#include <regex>
#include <span>

#include <nlohmann/json.hpp>

#include "kit/analytics/AnalyticsJson.hpp"

namespace lf {

namespace {

using Json = nlohmann::json;

// Int stands for the 32-bit range and Number for any JSON number. Counters is an object with free
// names and 32-bit values, and EmptyList takes [] alone.
enum class Kind { Text, TextOrNull, Int, Number, Bool, ObjectOrNull, Counters, Games, Ads, EmptyList };

struct Member {
    const char* name;
    Kind kind;
};

// "session" is not listed here: checkRecord adds it to the expected count and problem checks it
// against kSession.
constexpr Member kApp[] = {
    {"device_key", Kind::Text},
    {"device_platform", Kind::Int},
    {"device_advertising_id", Kind::Text},
    {"device_model", Kind::Text},
    {"device_os_version", Kind::Text},
    {"device_memory_size", Kind::Int},
    {"device_processor_count", Kind::Int},
    {"device_processor_frequency", Kind::Int},
    {"device_processor_type", Kind::Text},
    {"game_key", Kind::Text},
    {"game_version", Kind::Text},
    {"game_ab_testing", Kind::TextOrNull},
    {"sdk_version", Kind::Text},
};

constexpr Member kSession[] = {
    {"key", Kind::Text},
    {"is_first", Kind::Bool},
    {"is_consent_flow_shown", Kind::Bool},
    {"consent_flow_status", Kind::Int},
    {"nb_start", Kind::Int},
    {"nb_win", Kind::Int},
    {"nb_lose", Kind::Int},
    {"playtime", Kind::Int},
    {"time_load", Kind::Int},
    {"time_no_ads", Kind::Int},
    {"time_ads", Kind::Int},
    {"fps", Kind::Int},
    {"fps_no_ads", Kind::Int},
    {"fps_ads", Kind::Int},
    {"app_tracking_status", Kind::TextOrNull},
    {"push_notif_status", Kind::TextOrNull},
    {AnalyticsJson::kAttributionMember, Kind::ObjectOrNull},
    {"bundleID", Kind::TextOrNull},
    {"mmp", Kind::TextOrNull},
    {"mediation", Kind::TextOrNull},
    {"installerName", Kind::TextOrNull},
    {"subplatform", Kind::TextOrNull},
    {"events", Kind::Counters},
    {"games", Kind::Games},
    {"inApps", Kind::EmptyList},
    {"ads_interstitial", Kind::Ads},
    {"ads_rewarded", Kind::Ads},
    {"ads_banner", Kind::Ads},
    {"ads_inapp", Kind::EmptyList},
};

constexpr Member kGame[] = {
    {"level", Kind::Int},
    {"score", Kind::Number},
    {"status", Kind::Text},
    {"playtime", Kind::Int},
};

constexpr Member kAd[] = {
    {"revenue", Kind::Number},        {"country_code", Kind::TextOrNull},
    {"currency", Kind::TextOrNull},   {"network_name", Kind::TextOrNull},
    {"ad_unit_id", Kind::TextOrNull}, {"network_placement", Kind::TextOrNull},
    {"placement", Kind::TextOrNull},  {"creative_id", Kind::TextOrNull},
};

// The parser stores integers from zero up as unsigned and negative ones as signed. The unsigned
// case comes first because 18446744073709551615 read as int64_t would turn into -1 and pass. A
// number written with a fraction, such as 1.0, is neither and fails.
bool isInt32(const Json& j) {
    if (j.is_number_unsigned()) {
        return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (!j.is_number_integer()) {
        return false;
    }
    auto value = j.get<int64_t>();
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Declared ahead because records hold lists and lists hold records.
std::string checkRecord(const Json& j, std::span<const Member> members, const std::string& where);

std::string checkList(const Json& j, std::span<const Member> members, const std::string& where) {
    if (!j.is_array()) {
        return where + " is not a list";
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (std::string fault = checkRecord(j[i], members, where + "[" + std::to_string(i) + "]");
            !fault.empty()) {
            return fault;
        }
    }
    return {};
}

std::string checkValue(const Json& j, Kind kind, const std::string& where) {
    bool ok = true;
    switch (kind) {
    case Kind::Text:
        ok = j.is_string();
        break;
    case Kind::TextOrNull:
        ok = j.is_string() || j.is_null();
        break;
    case Kind::Int:
        ok = isInt32(j);
        break;
    case Kind::Number:
        ok = j.is_number();
        break;
    case Kind::Bool:
        ok = j.is_boolean();
        break;
    case Kind::ObjectOrNull:
        ok = j.is_object() || j.is_null();
        break;
    case Kind::EmptyList:
        ok = j.is_array() && j.empty();
        break;
    case Kind::Counters:
        if (!j.is_object()) {
            return where + " is not an object";
        }
        // Event names are made up at run time, so only the values can be checked.
        for (const auto& item : j.items()) {
            if (!isInt32(item.value())) {
                return where + "." + item.key() + " is not a 32-bit integer";
            }
        }
        return {};
    case Kind::Games:
        return checkList(j, kGame, where);
    case Kind::Ads:
        return checkList(j, kAd, where);
    }
    // Counters and the two record lists have returned by now with a more exact fault; only the
    // plain kinds get here.
    return ok ? std::string{} : where + " has the wrong type";
}

// An empty where marks the report itself, whose members are then named without a prefix:
// "device_key", but "session.fps" one level down.
std::string checkRecord(const Json& j, std::span<const Member> members, const std::string& where) {
    if (!j.is_object()) {
        return where + " is not an object";
    }
    for (const Member& m : members) {
        auto it = j.find(m.name);
        std::string name = where.empty() ? m.name : where + "." + m.name;
        if (it == j.end()) {
            return name + " is missing";
        }
        if (std::string fault = checkValue(*it, m.kind, name); !fault.empty()) {
            return fault;
        }
    }
    // The report itself carries "session" besides its listed members.
    size_t expected = members.size() + (where.empty() ? 1 : 0);
    // All listed members have been found by this point and an object holds each name once, so a
    // different count means extra members. For the report that is 13 listed members plus
    // "session", 14 in all.
    if (j.size() != expected) {
        return (where.empty() ? std::string("the report") : where) + " has members this kit does not write";
    }
    return {};
}

} // namespace

std::string ReportShape::problem(std::string_view body, std::string_view key) {
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    Json report = Json::parse(body, nullptr, false);
    if (report.is_discarded()) {
        return "not JSON";
    }
    // Asked before checkRecord, which allows for one unlisted member at the top but does not look
    // at its name.
    if (!report.is_object() || !report.contains("session")) {
        return "not a session report";
    }
    if (std::string fault = checkRecord(report, kApp, ""); !fault.empty()) {
        return fault;
    }
    const Json& session = report["session"];
    if (std::string fault = checkRecord(session, kSession, "session"); !fault.empty()) {
        return fault;
    }
    // Built once, as compiling a regex is slow. Capital hex digits do not match, and regex_match
    // wants the whole key to fit, not a part of it.
    static const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    // get_ref throws on any other type; checkRecord has just shown that the key is text.
    const std::string& sessionKey = session["key"].get_ref<const std::string&>();
    if (!std::regex_match(sessionKey, guid)) {
        return "session.key is not a GUID";
    }
    // The outbox finds its entries by their own key, so an answer for this report must lead back
    // to the same entry.
    if (sessionKey != key) {
        return "session.key differs from the outbox entry's key";
    }
    return {};
}

} // namespace lf
