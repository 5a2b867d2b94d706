/*
 * Plays the whole program headless through Program::run and checks what a player or tester would
 * notice: exit codes, printed lines, the JSON summary, screenshots and the stored values. The data
 * folders are temporary, and a test that launches twice on one folder relies on the first launch's
 * files to feed the second. Tests about stages give the program an edited copy of the shipped data
 * files instead of the originals. Moments such as interstitial@25 are in game seconds, and that
 * clock stands still while a full-screen ad is up.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Program.hpp"
#include "content/ContentData.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

struct RunResult {
    int code;
    std::string out;
    std::string err;
};

// Both captures must end here before the next call starts new ones, since gtest holds only one
// capture per stream. The exit code is taken first because the output is complete only after run
// has returned.
RunResult runProgram(std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = Program::run(args);
    return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// Progress lines come before the summary, so only the last line that is not blank is parsed. If it
// is the only line, start is npos and end - start wraps round to the full length. Text that is not
// JSON throws, which gtest reports as a failure of the test.
nlohmann::json lastJsonLine(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end - start));
}

// Reads the file anew on each call, so it shows the store as the latest launch left it. A missing
// or broken file makes parse throw.
nlohmann::json storeFile(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    return nlohmann::json::parse(in);
}

TEST(ProgramTest, BogusOptionPrintsOneLineAndUsageAndExitsWithTwo) {
    RunResult r = runProgram({"--bogus"});
    EXPECT_EQ(r.code, 2);
    // The error and the usage text go to the standard error, so a script that reads the output
    // gets nothing.
    EXPECT_EQ(r.out, "");
    // Only the first line has to name the option; the usage text may follow it.
    auto firstLine = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(firstLine.find("--bogus"), std::string::npos);
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
}

TEST(ProgramTest, FirstRunBootsIntoStageOneAndTheSecondReadsTheStoreBack) {
    auto dir = test::freshTempDir();
    RunResult first = runProgram({"--headless", "--seconds", "5", "--data-dir", dir.string(), "--summary"});
    ASSERT_EQ(first.code, 0) << first.err;
    auto summary = lastJsonLine(first.out);
    EXPECT_EQ(summary["scene"], 1);
    EXPECT_EQ(summary["stage"], 1);
    EXPECT_EQ(summary["gameState"], "Running");
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 5.0, 0.02);
    auto ints = storeFile(dir)["ints"];
    for (const char* key : {"sceneNumber", "stageNumber", "volume", "vibration", "sound", "music"}) {
        EXPECT_EQ(ints[key], 1) << key;
    }
    EXPECT_EQ(ints["coinCount"], 0);

    // A second launch keeps what the first stored, including a changed setting.
    auto j = storeFile(dir);
    // The change is made in the file between two launches, so a stage of 4 in the summary can only
    // have been read from the store.
    j["ints"]["stageNumber"] = 4;
    // The stream is a temporary that closes at the end of the statement, so the next launch reads
    // the complete text.
    std::ofstream(dir / "prefs.json") << j.dump();
    RunResult second = runProgram({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"});
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(lastJsonLine(second.out)["stage"], 4);
}

TEST(ProgramTest, TheSameSeedDrawsTheSameSampleOnEveryNewFolder) {
    // Balance and test runs compare summaries of fresh folders; the sample draw must repeat with them.
    for (const char* seed : {"3", "11"}) {
        std::string first;
        for (int run = 0; run < 2; ++run) {
            // A new folder for each run, so nothing that the first one stored can make the second
            // agree with it.
            auto dir = test::freshTempDir();
            RunResult r = runProgram(
                {"--headless", "--seconds", "0", "--seed", seed, "--data-dir", dir.string(), "--summary"});
            ASSERT_EQ(r.code, 0) << r.err;
            std::string sample = lastJsonLine(r.out)["abSample"];
            // The first run only sets the value to match, so the comparison below can fail only in
            // the second.
            if (run == 0) {
                first = sample;
            }
            EXPECT_EQ(sample, first) << "seed " << seed;
        }
    }
}

TEST(ProgramTest, AutoplayStartsTheWavesAndASecondRunResumesTheSameRun) {
    auto dir = test::freshTempDir();
    RunResult first =
        runProgram({"--headless", "--autoplay", "--seconds", "120", "--data-dir", dir.string(), "--summary"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("[60 s] scene 1, stage 1"), std::string::npos)
        << "a progress line every game minute";
    auto played = lastJsonLine(first.out);
    EXPECT_GE(played["enemyLevel"].get<int>(), 1);
    EXPECT_EQ(played["tutorialStep"], 2) << "the autoplayer went through the tutorial";
    EXPECT_TRUE(std::filesystem::exists(dir / "inD"));

    // Zero seconds leave no time to earn or buy, so the summary shows the run just as it was
    // loaded and can be compared for equality.
    RunResult second = runProgram({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"});
    auto resumed = lastJsonLine(second.out);
    // coinLabel is compared along with the number, so the text shown for the coins is checked
    // after the resume too.
    for (const char* key : {"coins", "enemyLevel", "attackLevel", "heroLevel", "points", "coinLabel"}) {
        EXPECT_EQ(resumed[key], played[key]) << key;
    }
}

TEST(ProgramTest, AutoplayClearsTheFirstStageThroughTheRankScreen) {
    auto dir = test::freshTempDir();
    // The built-in player presses NEXT MATCH in the frame after it shows; the screenshot must catch it.
    auto shot = dir / "rank-screen.png";
    RunResult r =
        runProgram({"--headless", "--autoplay", "--seconds", "330", "--data-dir", dir.string(), "--summary",
                    "--screenshot-when", "NextMatchButton", "--screenshot", shot.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
    EXPECT_NE(r.out.find("stage 1 cleared in "), std::string::npos) << r.out;
    auto summary = lastJsonLine(r.out);
    EXPECT_EQ(summary["stage"], 2);
    EXPECT_EQ(summary["scene"], 2);
    // The rank counts down from 20000 as the player climbs. A final rank of 19880, for example, is
    // a gain of 120, which lies within the accepted 100 to 159.
    int gain = 20000 - summary["playerRank"].get<int>();
    EXPECT_GE(gain, 100);
    EXPECT_LE(gain, 159);
    EXPECT_EQ(summary["gameState"], "Running") << "the next stage's versus screen has revealed its opponent";
}

TEST(ProgramTest, TestersPressButtonsByNameAndAScreenshotCanWaitForWhatTheyOpen) {
    auto dir = test::freshTempDir();
    auto shot = dir / "settings.png";
    // Pressed once the versus screen, which covers the first seconds, has gone.
    RunResult opened = runProgram({"--headless", "--seconds", "5", "--data-dir", dir.string(), "--press",
                                   "SettingsButton@3", "--press", "NoSuchButton@1.5", "--screenshot-when",
                                   "SettingsPanel", "--screenshot", shot.string()});
    // A press that finds no button is reported but does not fail the run: the exit code stays 0
    // although NoSuchButton was never there.
    EXPECT_EQ(opened.code, 0) << opened.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
    EXPECT_NE(opened.err.find("nothing named NoSuchButton could be pressed at 1.5 s"), std::string::npos)
        << opened.err;

    // Nothing presses the settings button in this launch, so the awaited panel cannot open. The
    // run must then end with 1 and write no picture, rather than save one of the wrong screen.
    auto missed = dir / "never.png";
    RunResult never = runProgram({"--headless", "--seconds", "2", "--data-dir", dir.string(),
                                  "--screenshot-when", "SettingsPanel", "--screenshot", missed.string()});
    EXPECT_EQ(never.code, 1);
    EXPECT_NE(never.err.find("SettingsPanel never showed"), std::string::npos) << never.err;
    EXPECT_FALSE(std::filesystem::exists(missed));
}

TEST(ProgramTest, DamagedStoreDoesNotStopTheGame) {
    auto dir = test::freshTempDir();
    // The text breaks off after a scene number of 2. Scene 1 in the summary shows that nothing is
    // salvaged from the fragment, and the folder is new, so there is no earlier generation to
    // restore.
    std::ofstream(dir / "prefs.json") << "{\"ints\": {\"sceneNumber\": 2,";
    RunResult r = runProgram({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(lastJsonLine(r.out)["scene"], 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json.damaged"));
    // storeFile throws on broken JSON, so this also proves that a valid store has taken the place
    // of the damaged one.
    EXPECT_EQ(storeFile(dir)["ints"]["sceneNumber"], 1);
}

// A copy of the shipped data files with a fourth stage appended to each of them.
std::filesystem::path fourStageContent() {
    auto dir = test::freshTempDir("-content");
    // Reads a shipped file, lets change alter it in memory and writes the result under the same
    // name in the temporary folder. The shipped file itself is only read.
    auto edit = [&](const char* name, const std::function<void(nlohmann::json&)>& change) {
        std::ifstream in(ContentData::defaultDir() / name);
        auto j = nlohmann::json::parse(in);
        change(j);
        std::ofstream(dir / name) << j.dump(1);
    };
    // A new stage needs an entry in the stages, waves and heroes lists alike; the test that plays
    // it expects no complaint about files that disagree.
    edit("stages.json", [](auto& j) {
        j["stages"].push_back({{"name", "Ember Gate"}, {"sky", {0.3, 0.2, 0.25}}});
    });
    edit("waves.json", [](auto& j) {
        j["stages"][2]["target"] = 20; // quick to clear, so that the run moves on to the fourth stage
        // This is a copy, so the new target below leaves the first stage as it was.
        auto fourth = j["stages"][0];
        // A number set nowhere else here, so a summary that shows it proves that the fourth entry
        // is in play and not the first one it was copied from.
        fourth["target"] = 1234;
        j["stages"].push_back(fourth);
    });
    edit("heroes.json", [](auto& j) { j["stages"].push_back(j["stages"][1]); });
    // Changes nothing; the call is there to put the file into the folder with the others.
    edit("kit.json", [](auto&) {});
    return dir;
}

TEST(ProgramTest, AFourthStageInTheDataFilesIsAStageTheAutoplayerReaches) {
    auto content = fourStageContent();
    auto dir = test::freshTempDir();
    // Starts at the third stage, whose target was lowered to 20, so that 150 seconds are enough to
    // clear it and reach the fourth.
    std::ofstream(dir / "prefs.json") << R"({"ints": {"sceneNumber": 3, "stageNumber": 3}})";
    RunResult r = runProgram({"--headless", "--autoplay", "--seconds", "150", "--data-dir", dir.string(),
                              "--content", content.string(), "--summary"});
    ASSERT_EQ(r.code, 0) << r.err;
    // An empty standard error also shows that a store holding just these two numbers is accepted
    // without a message.
    EXPECT_EQ(r.err, "") << "the four files agree";
    EXPECT_NE(r.out.find("stage 3 cleared in "), std::string::npos) << r.out;
    auto summary = lastJsonLine(r.out);
    EXPECT_EQ(summary["scene"], 4);
    EXPECT_EQ(summary["stage"], 4);
    EXPECT_EQ(summary["target"], 1234) << "the fourth stage plays its own waves";
}

TEST(ProgramTest, ContentProblemsArePrintedAndOnlyAMissingStageListStopsTheGame) {
    auto content = fourStageContent();
    std::filesystem::remove(content / "heroes.json");
    // A folder in place of the file makes it unreadable as data while the name still exists. The
    // game must name the full path and go on with built-in values.
    std::filesystem::create_directory(content / "heroes.json");
    auto dir = test::freshTempDir();
    RunResult damaged = runProgram({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--content",
                                    content.string(), "--summary"});
    EXPECT_EQ(damaged.code, 0);
    EXPECT_NE(damaged.err.find("lanternfall: " + (content / "heroes.json").string() +
                               ": not a regular file; using the built-in values\n"),
              std::string::npos)
        << damaged.err;
    EXPECT_EQ(lastJsonLine(damaged.out)["stage"], 1);

    // Valid JSON, but with no stage in it. Unlike the heroes, this has no fallback: the launch
    // ends with 1 before any summary is printed.
    std::ofstream(content / "stages.json") << R"({"stages": []})";
    RunResult missing = runProgram({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--content",
                                    content.string(), "--summary"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("lanternfall: cannot play: " + (content / "stages.json").string() +
                               " lists no stage to play\n"),
              std::string::npos)
        << missing.err;
}

// Counts matches that overlap as well, since the search goes on one character after each hit.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(ProgramTest, RequestedAdsShowOnceEnabledFreezeTheClockAndAreCounted) {
    auto dir = test::freshTempDir();
    // Three requests, of which two lead to an ad: the interstitial at 5 s comes too early and is
    // answered with none shown, while those at 25 s and 30 s appear. This is why the closing line
    // is expected twice and each counter stands at 1.
    RunResult r = runProgram({"--headless", "--autoplay", "--seconds", "40", "--data-dir", dir.string(),
                              "--summary", "--show-ad", "interstitial@5", "--show-ad", "interstitial@25",
                              "--show-ad", "rewarded@30"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("[5.0 s] interstitial requested: none shown"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[25.0 s] interstitial requested: showing"), std::string::npos);
    EXPECT_NE(r.out.find("[30.0 s] rewarded ad answered: reward granted"), std::string::npos);
    EXPECT_EQ(occurrences(r.out, "on screen; the game clock moved 0.0 s"), 2) << r.out;
    EXPECT_NE(r.out.find("closed after 5.0 s on screen"), std::string::npos)
        << "closed as soon as it could be";
    auto summary = lastJsonLine(r.out);
    EXPECT_EQ(summary["interstitialsShown"], 1);
    EXPECT_EQ(summary["rewardedsShown"], 1);
    EXPECT_EQ(summary["bannerVisible"], true);
    EXPECT_EQ(summary["interstitialReady"], true) << "the next one was loaded";
    EXPECT_EQ(summary["rewardedReady"], true);
    // The ads' time on screen is not part of the 40 seconds: the game clock must have stood still
    // behind them.
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 40.0, 0.02);
    // The same counts are read from the store, so they have to be saved and not only kept for the
    // summary.
    auto ints = storeFile(dir)["ints"];
    EXPECT_EQ(ints["INTERSTITIALS_NB1"], 1);
    EXPECT_EQ(ints["REWARDEDS_NB1"], 1);
}

// Headless without the built-in player nobody closes an ad, and presses wait on the frozen clock:
// the ads close by themselves, and a press after them still lands.
TEST(ProgramTest, RequestedAdsRunToTheirEndWithNobodyToCloseThem) {
    auto dir = test::freshTempDir();
    RunResult r = runProgram({"--headless", "--seconds", "40", "--data-dir", dir.string(), "--summary",
                              "--show-ad", "interstitial@5", "--show-ad", "interstitial@25", "--show-ad",
                              "rewarded@30", "--press", "EnemyLevelButton@35"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Without the built-in player the interstitial still ends after 5 seconds. If it stayed open,
    // the frozen clock would never reach the later request and the press.
    EXPECT_NE(r.out.find("full-screen ad closed after 5.0 s on screen"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[30.0 s] rewarded ad answered: reward granted"), std::string::npos) << r.out;
    auto summary = lastJsonLine(r.out);
    EXPECT_EQ(summary["rewardedsShown"], 1);
    // Nobody else buys anything in this run, so level 1 can only come from the single press at 35
    // s.
    EXPECT_EQ(summary["enemyLevel"], 1) << "the press after the ads was made";
    EXPECT_NEAR(summary["gameSeconds"].get<double>(), 40.0, 0.02);
}

TEST(ProgramTest, AForcedAdFaultShowsNoAdAndTheGamePlaysOn) {
    struct Case {
        const char* fault;
        // Whether the banner is still expected: the display fault leaves it visible, while the
        // other two faults take it away as well.
        bool banner;
        // What the request at 22 s is answered with. Under the display fault it says showing,
        // although no ad then appears.
        const char* requestAnswer;
    };
    for (const Case& c : {Case{"never-init", false, "none shown"}, Case{"load", false, "none shown"},
                          Case{"display", true, "showing"}}) {
        SCOPED_TRACE(c.fault);
        auto dir = test::freshTempDir();
        // The request at 1 s is made too, but only the answer to the one at 22 s is checked.
        RunResult r = runProgram({"--headless", "--autoplay", "--seconds", "25", "--data-dir", dir.string(),
                                  "--summary", "--ads-fault", c.fault, "--show-ad", "interstitial@1",
                                  "--show-ad", "interstitial@22"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("[22.0 s] interstitial requested: ") + c.requestAnswer),
                  std::string::npos)
            << r.out;
        // An ad that had run would have printed how long it was on screen. Searching the whole
        // output for those words covers both requests.
        EXPECT_EQ(r.out.find("on screen"), std::string::npos) << "no full-screen ad appeared";
        auto summary = lastJsonLine(r.out);
        EXPECT_EQ(summary["bannerVisible"], c.banner);
        // An ad that was asked for but failed to appear must not be counted, even in the case
        // where the answer was showing.
        EXPECT_EQ(summary["interstitialsShown"], 0);
        EXPECT_EQ(summary["gameState"], "Running");
        EXPECT_GT(summary["enemyLevel"].get<int>(), 0) << "the player went on buying";
        // The full 25 seconds must pass: a failed ad may not leave the game clock frozen.
        EXPECT_NEAR(summary["gameSeconds"].get<double>(), 25.0, 0.02);
    }
}

} // namespace
} // namespace lf
