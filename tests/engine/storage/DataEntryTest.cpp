/*
 * Checks how typed reads from a parsed JSON object clamp or fall back, and the exact log line each
 * correction leaves. Each test parses a literal, wraps it in a DataEntry with a file label and a
 * fresh Log, reads through it, then compares both the values and the collected texts. Entries
 * obtained from a root report to the root's log, so the expected lines stand in the order of the
 * reads.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataEntry.hpp"

namespace lf {
namespace {

using nlohmann::json;

// Folds count and text into one string: a single entry gives its text, anything else a count such
// as "0 lines" or "2 lines". One comparison then catches a missing line as well as an extra one.
std::string onlyLine(const Log& log) {
    return log.entries().size() == 1 ? log.entries()[0].text
                                     : std::to_string(log.entries().size()) + " lines";
}

TEST(DataEntryTest, ScalarsOutOfRangeMeetTheBoundAndWrongKindsTakeTheBuiltInValue) {
    struct Case {
        const char* document;
        double read; // number("v", 2, 0.5, 10) or, for whole numbers, integer("v", 2, 1, 12)
        bool whole;
        const char* line; // empty: nothing to report
    };
    const Case cases[] = {
        {R"({})", 2, false, ""},
        {R"({"v": 3.5})", 3.5, false, ""},
        {R"({"v": 0})", 0.5, false, "f.json: v 0 is outside 0.5 to 10; using 0.5"},
        {R"({"v": -4})", 0.5, false, "f.json: v -4 is outside 0.5 to 10; using 0.5"},
        {R"({"v": 1e300})", 10, false, "f.json: v 1e+300 is outside 0.5 to 10; using 10"},
        {R"({"v": "fast"})", 2, false, "f.json: v \"fast\" is not a number; using 2"},
        {R"({"v": [1]})", 2, false, "f.json: v [1] is not a number; using 2"},
        {R"({"v": 7})", 7, true, ""},
        {R"({"v": 1000000000})", 12, true, "f.json: v 1000000000 is outside 1 to 12 or not whole; using 12"},
        {R"({"v": 2.5})", 2, true, "f.json: v 2.5 is outside 1 to 12 or not whole; using 2"},
        {R"({"v": null})", 2, true, "f.json: v null is not a number; using 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Log log;
        json j = json::parse(c.document);
        DataEntry e(j, "f.json", log);
        // Both readers end in one double. Whole numbers widen without loss, and 0.5, 3.5 and 10
        // are exact in float, so the comparison needs no tolerance.
        double got = c.whole ? e.integer("v", 2, 1, 12) : e.number("v", 2, 0.5f, 10);
        EXPECT_DOUBLE_EQ(got, c.read);
        EXPECT_EQ(onlyLine(log), *c.line ? c.line : "0 lines");
    }
}

TEST(DataEntryTest, ListsAreBoundedInLengthAndEachElementInRange) {
    Log log;
    json j = json::parse(R"({"prices": [3, -5, 10], "many": [1, 2, 3, 4, 5], "mixed": [1, "x"],
                             "sky": [0.5, 2, 0.1], "tabs": [], "names": ["A", "B"]})");
    DataEntry e(j, "f.json", log);
    // One number out of range costs only itself: -5 becomes 0 and its neighbours stay. A wrong
    // kind, as in "mixed", discards the whole list for the fallback {7}.
    EXPECT_EQ(e.integers("prices", {}, 0, 100, 10), (std::vector<int32_t>{3, 0, 10}));
    EXPECT_EQ(e.numbers("many", {}, 0, 9, 4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(e.integers("mixed", {7}, 0, 9, 4), (std::vector<int32_t>{7}));
    // Three components are enough, and alpha comes back as 1. The 2 is clamped to 1 and reported
    // as sky[1].
    EXPECT_EQ(e.color("sky", Color::white()), (Color{0.5f, 1, 0.1f, 1}));
    EXPECT_EQ(e.texts("names", {}, 4, 3), (std::vector<std::string>{"A", "B"}));
    // Two names against a limit of one: unlike "many" above, the list is not cut short but
    // replaced whole by the fallback.
    EXPECT_EQ(e.texts("names", {"Z"}, 4, 1), (std::vector<std::string>{"Z"}));
    EXPECT_EQ(e.texts("tabs", {"Z"}, 4, 3), (std::vector<std::string>{})) << "an empty list is a list";
    std::vector<std::string> lines;
    for (const auto& entry : log.entries()) {
        lines.push_back(entry.text);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "f.json: prices[1] -5 is outside 0 to 100 or not whole; using 0",
                  "f.json: many has more than 4 entries; using the first 4",
                  "f.json: mixed [1,\"x\"] is not a list of numbers; using [7]",
                  "f.json: sky[1] 2 is outside 0 to 1; using 1",
                  "f.json: names [\"A\",\"B\"] is not a list of at most 1 texts of at most 4 characters; "
                  "using [\"Z\"]",
              }));
}

TEST(DataEntryTest, NestedEntriesNameTheirPlaceAndKeepTheirIndex) {
    Log log;
    json j = json::parse(R"({"stages": [{"n": 1}, 5, {"levels": [{"n": 99}]}], "menu": 3})");
    DataEntry root(j, "w.json", log);
    std::vector<DataEntry> stages = root.objects("stages", 8);
    ASSERT_EQ(stages.size(), 3u) << "a bad element still holds its place";
    EXPECT_EQ(stages[1].integer("n", 4, 0, 9), 4);
    std::vector<DataEntry> levels = stages[2].objects("levels", 8);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].where(), "stages[2].levels[0]");
    EXPECT_EQ(levels[0].integer("n", 0, 0, 9), 9);
    // "menu" is present but the wrong kind, which is reported; "absent" gives the same empty
    // result silently.
    EXPECT_FALSE(root.object("menu").has_value());
    EXPECT_FALSE(root.object("absent").has_value());
    std::vector<std::string> lines;
    for (const auto& entry : log.entries()) {
        lines.push_back(entry.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "w.json: stages[1]: 5 is not an object; using the built-in values",
                         "w.json: stages[2].levels[0]: n 99 is outside 0 to 9 or not whole; using 9",
                         "w.json: menu 3 is not an object; using the built-in values",
                     }));
}

} // namespace
} // namespace lf
