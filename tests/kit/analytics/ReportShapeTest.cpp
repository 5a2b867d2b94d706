#include "kit/analytics/ReportShape.hpp"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/SessionReports.hpp"

namespace lf {
namespace {

using Json = nlohmann::ordered_json;

TEST(ReportShape, AcceptsWhatTheKitWritesUnderItsOwnKey) {
    const std::string key = test::sessionKey(1);
    EXPECT_EQ(ReportShape::problem(test::sessionReport(key), key), "");
    EXPECT_EQ(ReportShape::problem(test::sessionReport(key), test::sessionKey(2)),
              "session.key differs from the outbox entry's key");
}

TEST(ReportShape, RefusesAnythingElse) {
    struct Case {
        const char* change;
        std::function<void(Json&)> apply;
        const char* fault;
    };
    const Case cases[] = {
        {"a member gone", [](Json& r) { r.erase("game_key"); }, "game_key is missing"},
        {"a text as a number", [](Json& r) { r["device_model"] = 3; }, "device_model has the wrong type"},
        {"a member added", [](Json& r) { r["extra"] = 1; }, "the report has members this kit does not write"},
        {"a session member added", [](Json& r) { r["session"]["x"] = 1; },
         "session has members this kit does not write"},
        {"a count past 32 bits", [](Json& r) { r["session"]["nb_win"] = 4294967296LL; },
         "session.nb_win has the wrong type"},
        {"a fractional count", [](Json& r) { r["session"]["playtime"] = 1.5; },
         "session.playtime has the wrong type"},
        {"no session", [](Json& r) { r["session"] = nullptr; }, "session is not an object"},
        {"a game without status", [](Json& r) { r["session"]["games"][0].erase("status"); },
         "session.games[0].status is missing"},
        {"an ad record of text", [](Json& r) { r["session"]["ads_banner"][0] = "x"; },
         "session.ads_banner[0] is not an object"},
        {"an event counted in text", [](Json& r) { r["session"]["events"]["banner_show"] = "2"; },
         "session.events.banner_show is not a 32-bit integer"},
        {"in-app purchases", [](Json& r) { r["session"]["inApps"] = {1}; },
         "session.inApps has the wrong type"},
        {"a key that is no GUID", [](Json& r) { r["session"]["key"] = "../x"; }, "session.key is not a GUID"},
    };
    const std::string key = test::sessionKey(1);
    for (const Case& c : cases) {
        Json report = Json::parse(test::sessionReport(key));
        c.apply(report);
        EXPECT_EQ(ReportShape::problem(report.dump(),
                                       report["session"].is_object() && report["session"]["key"].is_string()
                                           ? report["session"]["key"].get<std::string>()
                                           : key),
                  c.fault)
            << c.change;
    }
    EXPECT_EQ(ReportShape::problem("{\"session\":", key), "not JSON");
    EXPECT_EQ(ReportShape::problem("[1]", key), "not a session report");
    EXPECT_EQ(ReportShape::problem(R"({"not":"a session"})", key), "not a session report");
}

} // namespace
} // namespace lf
