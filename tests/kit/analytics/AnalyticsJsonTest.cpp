/*
 * Checks the exact JSON that analytics records turn into: which members appear, in what order, and
 * how unset values are written. The tests fill a few fields, write the record and compare either
 * the list of keys or the dumped text. They hold ordered_json throughout because it keeps
 * insertion order, whereas the default nlohmann type sorts its keys and would hide a change of
 * order.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/analytics/AnalyticsJson.hpp"

namespace lf {
namespace {

// Returns the top-level keys in stored order. Nested objects are not entered, so their order is
// checked through dump().
std::vector<std::string> keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> out;
    for (const auto& item : j.items()) {
        out.push_back(item.key());
    }
    return out;
}

TEST(AnalyticsJson, AppRecordKeepsDeclaredOrderAndNullSession) {
    AppData app;
    app.game_key = "lf";
    nlohmann::ordered_json j = AnalyticsJson::write(app);
    // The comparison is exact: a member that is added, dropped or moved fails it, including those
    // the test never set.
    EXPECT_EQ(keys(j), (std::vector<std::string>{"device_key", "device_platform", "device_advertising_id",
                                                 "device_model", "device_os_version", "device_memory_size",
                                                 "device_processor_count", "device_processor_frequency",
                                                 "device_processor_type", "game_key", "game_version",
                                                 "game_ab_testing", "sdk_version", "session"}));
    EXPECT_EQ(j["device_platform"], 2);
    // An app record without a session still has the member, as null, so the set of keys stays the
    // same.
    EXPECT_TRUE(j["session"].is_null());
    EXPECT_TRUE(j["game_ab_testing"].is_null());
}

TEST(AnalyticsJson, SessionWritesEveryMemberInOrderAbsentOnesAsNull) {
    SessionData s;
    s.key = "k";
    // Set to empty on purpose. An empty string is a value and must be written as one, unlike
    // push_notif_status, which is left unset and becomes null.
    s.app_tracking_status = "";
    s.subplatform = "Google";
    s.events = {{"banner_show", 1}, {"interstitial_show", 2}};
    // The score is a float. Widened to double, 2.7f would print as 2.700000047683716, so the
    // expected 2.7 below shows that the writer keeps the short form.
    s.games = {{3, 0, "WIN", 1200}, {4, 2.7f, "START", 50}};
    AdData ad;
    // Revenue is a small float and has to keep its short form in the same way.
    ad.revenue = 0.0004f;
    ad.network_name = "house";
    s.ads_banner.push_back(ad);
    nlohmann::ordered_json j = AnalyticsJson::write(s);

    EXPECT_EQ(keys(j), (std::vector<std::string>{"key",
                                                 "is_first",
                                                 "is_consent_flow_shown",
                                                 "consent_flow_status",
                                                 "nb_start",
                                                 "nb_win",
                                                 "nb_lose",
                                                 "playtime",
                                                 "time_load",
                                                 "time_no_ads",
                                                 "time_ads",
                                                 "fps",
                                                 "fps_no_ads",
                                                 "fps_ads",
                                                 "app_tracking_status",
                                                 "push_notif_status",
                                                 AnalyticsJson::kAttributionMember,
                                                 "bundleID",
                                                 "mmp",
                                                 "mediation",
                                                 "installerName",
                                                 "subplatform",
                                                 "events",
                                                 "games",
                                                 "inApps",
                                                 "ads_interstitial",
                                                 "ads_rewarded",
                                                 "ads_banner",
                                                 "ads_inapp"}));
    EXPECT_EQ(j["app_tracking_status"], "");
    EXPECT_TRUE(j["push_notif_status"].is_null());
    EXPECT_TRUE(j[AnalyticsJson::kAttributionMember].is_null());
    EXPECT_TRUE(j["installerName"].is_null());
    EXPECT_EQ(j["is_first"], false);
    EXPECT_EQ(j["events"].dump(), R"({"banner_show":1,"interstitial_show":2})");
    // A zero score is written as 0.0, so it still reads as a fractional number, while level and
    // playtime are whole.
    EXPECT_EQ(j["games"].dump(), R"([{"level":3,"score":0.0,"status":"WIN","playtime":1200},)"
                                 R"({"level":4,"score":2.7,"status":"START","playtime":50}])");
    // Lists with nothing in them are written as empty arrays and not as null, unlike unset text.
    EXPECT_EQ(j["inApps"].dump(), "[]");
    EXPECT_EQ(j["ads_inapp"].dump(), "[]");
    // Only two fields of the ad were set. The other six must still appear, as null and in their
    // places.
    EXPECT_EQ(j["ads_banner"].dump(),
              R"([{"revenue":0.0004,"country_code":null,"currency":null,"network_name":"house",)"
              R"("ad_unit_id":null,"network_placement":null,"placement":null,"creative_id":null}])");
}

} // namespace
} // namespace lf
