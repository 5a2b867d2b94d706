/*
 * Loads game content from a temporary folder holding copies of the default data files and checks
 * what the loader makes of damage to them. A test edits, breaks or removes a copy through the
 * fixture, loads the folder, then compares the Error lines in the log with exact text and looks at
 * the values the load settled on. The log keeps its lines from one load to the next, so a test
 * that loads repeatedly clears it before each load whose lines it counts. The last test covers the
 * search for the data folder instead, starting from the path of the program.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/ContentData.hpp"
#include "engine/platform/Log.hpp"
#include "kit/core/BKConfig.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

using nlohmann::json;

// A copy of the shipped data files that a test damages one value at a time.
class ContentDataTest : public testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so the damage done by one test never
    // reaches another, nor the default folder. kit.json is not copied, which the syntax error test
    // relies on when it counts lines.
    ContentDataTest() : dir(test::freshTempDir()) {
        for (const char* name : {"stages.json", "waves.json", "heroes.json"}) {
            std::filesystem::copy_file(ContentData::defaultDir() / name, dir / name);
        }
    }

    json file(const std::string& name) {
        // The parser throws on malformed text, so this reads only files that are still valid JSON.
        std::ifstream in(dir / name);
        return json::parse(in);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a following load opens it. Opening it also drops the old contents, so a shorter
    // document leaves no tail behind.
    void write(const std::string& name, const json& j) { std::ofstream(dir / name) << j.dump(1); }
    // The edit receives the whole parsed document by reference, and whatever it leaves there
    // replaces the file.
    void change(const std::string& name, const std::function<void(json&)>& edit) {
        json j = file(name);
        edit(j);
        write(name, j);
    }

    // Keeps the order of the log, so errors()[0] is the first problem reported. Entries of other
    // levels are passed over and do not fail a test.
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const LogEntry& e : log.entries()) {
            if (e.level == LogLevel::Error) {
                lines.push_back(e.text);
            }
        }
        return lines;
    }

    std::filesystem::path dir;
    Log log;
};

// The baseline for the damage cases below: with no errors here, a line seen there comes from the
// edit. The count of 3 is repeated in that test, so adding a stage to the default files means
// changing both.
TEST_F(ContentDataTest, TheShippedFilesLoadWithoutAProblem) {
    ContentData data = ContentData::load(dir, log);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    EXPECT_EQ(data.problem, "");
    EXPECT_EQ(data.stageCount(), 3);
    EXPECT_EQ(data.waves.size(), 3u);
    EXPECT_EQ(data.heroes.stages.size(), 3u);
}

TEST_F(ContentDataTest, ASyntaxErrorInAnyDataFileIsPlacedAndThatFilePlaysItsBuiltInValues) {
    // A trailing comma on line 3, found at the brace in column 18.
    const std::string broken = "{\n  \"stages\": [\n    {\"name\": \"x\",}\n  ]\n}\n";
    for (const char* name : {"stages.json", "waves.json", "heroes.json", "kit.json"}) {
        SCOPED_TRACE(name);
        std::ofstream(dir / name) << broken;
        log.clear();
        ContentData data = ContentData::load(dir, log);
        // The kit's settings have their own loader but share the log. It runs second, so a broken
        // content file is reported first and the kit's line follows it. When kit.json is the
        // broken one, the content files are whole and the kit's line comes first.
        BKConfig kit = BKConfig::load(dir / "kit.json", log);
        ASSERT_FALSE(errors().empty());
        const std::string line = errors()[0];
        // Column 18 counts from 1: four spaces, the opening brace at 5, "name" with its quotes at
        // 6 to 11, the colon at 12, a space, "x" with its quotes at 14 to 16, the comma at 17 and
        // the closing brace at 18. A match at position 0 means the line starts with the path.
        EXPECT_EQ(line.rfind((dir / name).string() + ":3:18: not valid JSON: syntax error", 0), 0u) << line;
        EXPECT_NE(line.find("; using the built-in values"), std::string::npos) << line;
        // The comparison adds 1 when true: two lines for a content file, since kit.json is absent
        // then, and one when kit.json itself is the broken file.
        EXPECT_EQ(errors().size(), 1u + (std::string(name) != "kit.json"))
            << "one line for the file (and the kit's missing one)";
        EXPECT_EQ(data.problem, "") << "the game goes on";
        // Only a minimum is asked for, because a broken stages.json brings in the built-in stages,
        // which need not be as many as the default files list.
        EXPECT_GE(data.stageCount(), 1);
        for (const StageWaves& w : data.waves) {
            EXPECT_FALSE(w.enemyLevelPrices.empty()) << "the built-in waves can still be started";
        }
        EXPECT_EQ(kit.InterstitialInterval, BKConfig{}.InterstitialInterval);
        // The broken file must go first, because copy_file without options fails when the target
        // exists. kit.json had no copy to begin with, so it is only removed.
        std::filesystem::remove(dir / name);
        if (std::string(name) != "kit.json") {
            std::filesystem::copy_file(ContentData::defaultDir() / name, dir / name);
        }
    }
}

TEST_F(ContentDataTest, ADamagedValueIsOneLineNamingFileAndEntryAndTheRestStillLoads) {
    // One edit to one file, the exact first Error line it must cause, and a look at the loaded
    // result. The check may be null when the line is all there is to verify.
    struct Case {
        const char* file;
        std::function<void(json&)> edit;
        const char* line;
        std::function<void(const ContentData&)> check;
    };
    // Numbers out of range move to the nearest bound, as with 1e9 enemies per row becoming 12 or a
    // spawn rate of 0 becoming 0.1. Values with no nearest bound are skipped or replaced by
    // built-in ones, and an empty price list is kept where it only shows its track as MAX.
    const Case cases[] = {
        {"waves.json", [](json& j) { j["stages"][1]["enemyLevels"][0]["enemiesPerRow"] = 1e9; },
         "waves.json: stages[1].enemyLevels[0]: enemiesPerRow 1000000000.0 is outside 1 to 12 or not whole; "
         "using 12",
         [](const ContentData& d) { EXPECT_EQ(d.waves[1].enemyLevels[0].enemiesPerRow, 12); }},
        {"waves.json", [](json& j) { j["stages"][0]["enemyLevels"][2]["spawnRate"] = 0; },
         "waves.json: stages[0].enemyLevels[2]: spawnRate 0 is outside 0.1 to 60; using 0.1",
         [](const ContentData& d) { EXPECT_FLOAT_EQ(d.waves[0].enemyLevels[2].spawnRate, 0.1f); }},
        {"waves.json",
         [](json& j) { j["stages"][2]["enemyLevels"][1]["spawnConditions"][0]["enemyType"] = "Pink"; },
         "waves.json: stages[2].enemyLevels[1].spawnConditions[0]: unknown enemyType \"Pink\"; condition "
         "skipped",
         [](const ContentData& d) {
             // Only the condition with the unknown type is dropped. Its level stays, so the stage
             // still has all 12.
             EXPECT_EQ(d.waves[2].enemyLevels.size(), 12u) << "one bad value no longer empties the waves";
         }},
        {"waves.json", [](json& j) { j["stages"][0]["target"] = -5; },
         "waves.json: stages[0]: target -5 is outside 1 to 1e+09 or not whole; using 1",
         [](const ContentData& d) { EXPECT_EQ(d.waves[0].target, 1); }},
        {"waves.json", [](json& j) { j["stages"][1]["attackSpeedPrices"][2] = -40; },
         "waves.json: stages[1]: attackSpeedPrices[2] -40 is outside 0 to 1e+09 or not whole; using 0",
         [](const ContentData& d) { EXPECT_EQ(d.waves[1].attackSpeedPrices[2], 0); }},
        {"waves.json",
         [](json& j) {
             // Each price here is within range; it is the length of the list that draws the line.
             // Nothing is cut off, as the check below confirms.
             j["stages"][2]["attackSpeedPrices"] = {30, 90, 210, 495, 1040};
         },
         "waves.json: stages[2]: attackSpeedPrices has 5 prices, but the heroes read attack levels 0 to 3, "
         "so SPEED purchases past level 3 change nothing",
         [](const ContentData& d) {
             EXPECT_EQ(d.waves[2].attackSpeedPrices.size(), 5u) << "the track still sells its whole list";
         }},
        {"waves.json", [](json& j) { j["stages"][0]["enemyLevelPrices"] = json::array(); },
         "waves.json: stages[0]: enemyLevelPrices is empty, so the waves could never start; using the "
         "built-in "
         "12 prices",
         [](const ContentData& d) { EXPECT_EQ(d.waves[0].enemyLevelPrices.front(), 3); }},
        {"waves.json", [](json& j) { j["stages"][1]["attackSpeedPrices"] = json::array(); },
         "waves.json: stages[1]: attackSpeedPrices is empty; the SPEED track shows MAX from the start",
         [](const ContentData& d) { EXPECT_TRUE(d.waves[1].attackSpeedPrices.empty()); }},
        {"waves.json", [](json& j) { j["stages"][2]["newHeroPrices"] = json::array(); },
         "waves.json: stages[2]: newHeroPrices is empty; the HEROES track shows MAX from the start",
         [](const ContentData& d) { EXPECT_TRUE(d.waves[2].newHeroPrices.empty()); }},
        {"waves.json", [](json& j) { j["enemyKinds"][4]["health"] = 0; },
         "waves.json: enemyKinds[4]: health 0 is outside 1 to 1000 or not whole; using 1",
         [](const ContentData& d) { EXPECT_EQ(d.enemyKinds[4].health, 1); }},
        {"stages.json", [](json& j) { j["menu"]["tabs"] = json::array(); },
         "stages.json: menu: tabs needs 2 to 5 entries; using the built-in 3",
         [](const ContentData& d) { EXPECT_EQ(d.menu.tabs.size(), 3u); }},
        {"stages.json", [](json& j) { j["stages"][1]["sky"] = "blue"; },
         "stages.json: stages[1]: sky \"blue\" is not [r, g, b] or [r, g, b, a]; using [0.55, 0.78, 0.95, 1]",
         [](const ContentData& d) { EXPECT_EQ(d.stages[2].name, "Frost Pass"); }},
        {"heroes.json", [](json& j) { j["stages"][0]["line"][2]["timetoAttack"] = -1; },
         "heroes.json: stages[0].line[2]: timetoAttack -1 is outside 0.1 to 60; using 0.1",
         [](const ContentData& d) { EXPECT_FLOAT_EQ(d.heroes.stage(0)[2].timetoAttack, 0.1f); }},
        {"heroes.json", [](json& j) { j["kinds"]["smasher"]["travelTimeByLevel"][1] = 0; },
         "heroes.json: kinds.smasher: travelTimeByLevel[1] 0 is outside 0.1 to 10; using 0.1",
         [](const ContentData& d) {
             // The damage is in the shared kind, but the value is read from a single hero of the
             // first stage. This shows that the range is applied before the heroes take over their
             // kind's values.
             EXPECT_FLOAT_EQ(d.heroes.stage(0)[2].levels("travelTimeByLevel", {})[1], 0.1f)
                 << "the smashers take the kind's value as it was brought into range";
         }},
        {"heroes.json", [](json& j) { j["kinds"]["smashr"] = json::object(); },
         "heroes.json: kinds: unknown hero kind \"smashr\"; its values are not read", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Kept so that each case damages an otherwise whole set of files. A fatal assertion
        // further down leaves the test altogether, so skipping the restore then harms no later
        // case.
        json original = file(c.file);
        change(c.file, c.edit);
        log.clear();
        ContentData data = ContentData::load(dir, log);
        // Stops here if nothing was logged, since the next line indexes the first element.
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors()[0], c.line);
        // None of the edits adds or removes a stage, so the count must hold for every case.
        EXPECT_EQ(data.stageCount(), 3);
        // Calling an empty std::function throws, so the case without a check has to be passed
        // over.
        if (c.check) {
            c.check(data);
        }
        write(c.file, original);
    }
}

TEST_F(ContentDataTest, TheStageRingIsTheStagesFileWhateverTheOtherFilesHold) {
    // The inner braces hold a key and its value, which the JSON library turns into an object, so
    // the new stage has a name and nothing else.
    change("stages.json", [](json& j) { j["stages"].push_back({{"name", "Ember Gate"}}); });
    ContentData four = ContentData::load(dir, log);
    EXPECT_EQ(four.stageCount(), 4);
    EXPECT_EQ(four.stages[3].name, "Ember Gate");
    // The new stage has index 3, while the other two files stop at index 2. Each reports the gap
    // once and lends its last stage, which the two comparisons below confirm.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "waves.json: no stages[3] for \"Ember Gate\"; using stages[2]",
                            "heroes.json: no stages[3]; using stages[2]",
                        }));
    EXPECT_EQ(four.waves[3].target, four.waves[2].target);
    EXPECT_EQ(four.heroes.stage(3).size(), four.heroes.stage(2).size());

    // An empty list is a problem that stops play, unlike a missing file, which falls back to a
    // built-in stage further down.
    change("stages.json", [](json& j) { j["stages"] = json::array(); });
    EXPECT_EQ(ContentData::load(dir, log).problem,
              (dir / "stages.json").string() + " lists no stage to play");
    std::filesystem::remove(dir / "stages.json");
    ContentData builtIn = ContentData::load(dir, log);
    EXPECT_EQ(builtIn.problem, "") << "a missing file plays its built-in values";
    EXPECT_EQ(builtIn.stageCount(), 1);
}

// The search takes the path of the program, not its folder, and the program file itself need not
// exist. The order is data beside the program, then share/lanternfall/data one level up, then the
// default folder.
TEST_F(ContentDataTest, AnInstalledProgramFindsTheDataBesideIt) {
    // An empty JSON object is enough, because only finding the folder is tested and nothing is
    // loaded from it.
    auto stagesIn = [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "stages.json") << "{}";
    };
    std::filesystem::create_directories(dir / "bin");
    EXPECT_EQ(ContentData::findDir(dir / "bin" / "lanternfall"), ContentData::defaultDir());
    // The folders are created from lower to higher precedence, so each new one has to win over the
    // one found before it.
    stagesIn(dir / "share" / "lanternfall" / "data");
    EXPECT_EQ(ContentData::findDir(dir / "bin" / "lanternfall"), dir / "share" / "lanternfall" / "data");
    stagesIn(dir / "bin" / "data");
    EXPECT_EQ(ContentData::findDir(dir / "bin" / "lanternfall"), dir / "bin" / "data")
        << "beside it comes first";
}

} // namespace
} // namespace lf
