/*
 * Launches the whole program headless and checks the language, the A/B sample, the launch counts
 * and the privacy page through its summary, its log and its preference store. A test usually fixes
 * the locale, makes a fresh data folder and launches once or more into it; reusing the folder is
 * what makes a later launch a returning player. Tests that need other settings or damaged tables
 * work on a copy of the shipped content, so the originals are not touched.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app/Program.hpp"
#include "content/ContentData.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

// The process locale for one test, restored afterwards: only LANG is set.
class Locale {
public:
    explicit Locale(const char* lang) {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so a value inherited from the machine
        // running the tests would hide the one set below. Unset is stored apart from empty,
        // because the destructor must bring back exactly what was there.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~Locale() {
        for (const auto& [name, value] : saved_) {
            value ? setenv(name, value->c_str(), 1) : unsetenv(name);
        }
    }

private:
    // The names are string literals, so plain pointers stay valid; the values are copied, because
    // the environment's own storage changes.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// What one run leaves behind: its exit code, the summary it printed and the preference file as it
// stands after the run.
struct Launch {
    int code;
    nlohmann::json summary;
    nlohmann::json store;
};

// Zero seconds is enough for the start-up work these tests look at. The extra arguments go last,
// and reusing the folder continues the same player.
Launch launch(const std::filesystem::path& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--seconds", "0", "--data-dir", dir.string(), "--summary"};
    args.insert(args.end(), extra.begin(), extra.end());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = Program::run(args);
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // The summary is the last non-empty line of the output, so trailing newlines are skipped and
    // the newline before that line is sought. For "a\n{}\n" end is 3 and start is 1, which gives
    // the two characters from position 2. With a single line start is npos, and the unsigned
    // subtraction end - npos wraps to end + 1, again the right length.
    auto end = out.find_last_not_of('\n');
    auto start = out.rfind('\n', end);
    Launch r{
        code, nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end - start)), {}};
    // Read only after the run has returned, so this is what was really written to disk. A missing
    // file makes the parse throw, which fails the test.
    std::ifstream in(dir / "prefs.json");
    r.store = nlohmann::json::parse(in);
    return r;
}

TEST(ProgramKitTest, TheFirstLaunchTakesTheLocalesLanguageAndCountsLaunches) {
    Locale fr("fr_FR.UTF-8");
    auto dir = test::freshTempDir();
    Launch first = launch(dir);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.summary["language"], "FR");
    EXPECT_EQ(first.summary["launchCount"], 1);
    EXPECT_EQ(first.summary["gameCount"], 1) << "stage 1 opened a game";
    EXPECT_EQ(first.store["strings"]["LANGUAGE1"], "FR");
    EXPECT_EQ(first.store["ints"]["BK_PLAYER_LAUNCH_COUNT1"], 1);
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The stored time is in whole seconds and was taken during the run, a little before now; 60
    // seconds leave room for a slow machine.
    EXPECT_NEAR(first.store["ints"]["TIMESTAMP1"].get<double>(), static_cast<double>(now), 60);

    Launch second = launch(dir);
    EXPECT_EQ(second.summary["launchCount"], 2);
    // The second launch raises the count but keeps the first launch's time.
    EXPECT_EQ(second.store["ints"]["TIMESTAMP1"], first.store["ints"]["TIMESTAMP1"]);
}

// The language shown and the language stored can differ: the interface falls back to English while
// the store keeps JA.
TEST(ProgramKitTest, ALanguageWithoutATableShowsEnglishAndStaysStored) {
    Locale ja("ja_JP.UTF-8");
    auto dir = test::freshTempDir();
    Launch r = launch(dir);
    EXPECT_EQ(r.summary["language"], "EN");
    EXPECT_EQ(r.store["strings"]["LANGUAGE1"], "JA");
}

TEST(ProgramKitTest, TheLanguageOptionIsStoredAsThePlayersChoice) {
    Locale fr("fr_FR.UTF-8");
    auto dir = test::freshTempDir();
    Launch chosen = launch(dir, {"--language", "de"});
    EXPECT_EQ(chosen.summary["language"], "DE");
    // The locale still says French here, so DE can only come from the store: a stored choice
    // outranks the locale.
    Launch later = launch(dir);
    EXPECT_EQ(later.summary["language"], "DE") << "kept without the option";
}

// A copy of the shipped data files with some kit.json members changed.
std::filesystem::path contentWithKit(const nlohmann::json& changes) {
    auto content = test::freshTempDir("-content");
    for (const char* name : {"stages.json", "waves.json", "heroes.json", "kit.json"}) {
        std::filesystem::copy_file(ContentData::defaultDir() / name, content / name);
    }
    std::ifstream in(content / "kit.json");
    auto kit = nlohmann::json::parse(in);
    // Closed before the same path is opened again for writing.
    in.close();
    // The update replaces whole top-level members and leaves the others alone, so a changed list
    // takes the place of the shipped one and is not merged with it.
    kit.update(changes);
    std::ofstream(content / "kit.json") << kit.dump();
    return content;
}

TEST(ProgramKitTest, TheSampleIsDrawnOnceAmongControlAndTheConfiguredSamples) {
    // A braced list becomes a JSON object when each element is a pair starting with a string, and
    // an array otherwise. The outer braces therefore make an object with one member, and the inner
    // ones an array of two names.
    auto content = contentWithKit({{"ABSamples", {"blue", "red"}}});

    auto dir = test::freshTempDir();
    Launch first = launch(dir, {"--content", content.string()});
    std::string sample = first.summary["abSample"];
    EXPECT_TRUE(sample == "1-control" || sample == "1-blue" || sample == "1-red") << sample;
    EXPECT_EQ(first.store["strings"]["BK_PLAYER_SAMPLE1"], sample);
    // One repeat could be luck. With three possible names, an even draw at every launch would
    // match twice in a row only one time in nine.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(launch(dir, {"--content", content.string()}).summary["abSample"], sample);
    }
}

// Headless there is no browser: DATA PRIVACY says which page it would have opened.
TEST(ProgramKitTest, DataPrivacyHeadlessNamesTheConfiguredPage) {
    auto content = contentWithKit({{"privacyPolicyUrl", "https://games.example/privacy-policy"}});
    auto dir = test::freshTempDir();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The presses follow the path through the interface, each opening what the next one needs, and
    // all fall before the run ends at 7 seconds.
    int code = Program::run({"--headless", "--seconds", "7", "--data-dir", dir.string(), "--content",
                             content.string(), "--verbose", "--press", "SettingsButton@3", "--press",
                             "MoreButton@5", "--press", "DataPrivacy@6"});
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_NE(err.find("Would open https://games.example/privacy-policy in a browser; there is none in a "
                       "headless run"),
              std::string::npos)
        << err;
}

// The shipped data files and language tables, copied so that one table can be damaged.
std::filesystem::path contentCopy(const std::string& tag) {
    namespace fs = std::filesystem;
    // Data and resources are copied side by side, as they are shipped, because the program is
    // given only the data folder and the tables damaged in the sibling folder must be the ones it
    // loads.
    fs::path dir = test::freshTempDir(tag);
    fs::copy(ContentData::defaultDir(), dir / "data", fs::copy_options::recursive);
    fs::copy(ContentData::defaultDir().parent_path() / "resources", dir / "resources",
             fs::copy_options::recursive);
    return dir;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Whatever is wrong with the French files, the program must still exit with 0 and mention the file
// exactly once. A table that cannot be used turns French into English with a reason, while a few
// bad values or a broken icon leave French in place.
TEST(ProgramKitTest, ADamagedLanguageTableOrIconIsSaidOnceAndTheLanguageOptionSaysWhyItShowsEnglish) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& table, const fs::path& icon)> damage;
        const char* said;    // the one line about the file
        const char* english; // why --language FR shows English; empty: it shows French
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& t, const fs::path&) { fs::resize_file(t, fs::file_size(t) / 2); },
         "The language table I18n/FR is not valid JSON; its language is left out and shows English",
         "I18n/FR is not valid JSON"},
        {"a folder",
         [](const fs::path& t, const fs::path&) {
             // The file has to go first, since a folder cannot be created under a name that is
             // taken.
             fs::remove(t);
             fs::create_directory(t);
         },
         "FR.json cannot be used (not a regular file); it is left out", "FR.json: not a regular file"},
        {"a FIFO",
         [](const fs::path& t, const fs::path&) {
             // mkfifo fails on an existing path, so the file is removed first. Opening a FIFO for
             // reading normally blocks until a writer appears, so a program that did not check the
             // file type could hang here.
             fs::remove(t);
             ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0);
         },
         "FR.json cannot be used (not a regular file); it is left out", "FR.json: not a regular file"},
        {"100 MB", [](const fs::path& t, const fs::path&) { fs::resize_file(t, 100 << 20); },
         "FR.json cannot be used (larger than 1048576 bytes); it is left out",
         "FR.json: larger than 1048576 bytes"},
        {"values that are not texts",
         [](const fs::path& t, const fs::path&) {
             // Two of the three values, the number and the array, are not texts, which is the 2 in
             // the expected message. The third is valid, so the table stays in use.
             std::ofstream(t) << R"({"PLAY": 5, "MORE": ["x"], "ok": "ok"})";
         },
         "The language table I18n/FR has 2 values that are not texts", ""},
        {"a damaged flag icon",
         [](const fs::path&, const fs::path& i) { std::ofstream(i) << "{\"bands\": 7"; },
         "The language icon Sprites/I18n/FR is not a flag description; FR shows no icon", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's position in the table, found by pointer subtraction, gives each case folders
        // of its own, so damage from one cannot reach the next.
        fs::path content = contentCopy("-" + std::to_string(&c - cases));
        c.damage(content / "resources/I18n/FR.json", content / "resources/Sprites/I18n/FR.json");
        fs::path dir = test::freshTempDir("-data" + std::to_string(&c - cases));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = Program::run({"--headless", "--seconds", "0", "--data-dir", dir.string(), "--content",
                                 (content / "data").string(), "--language", "FR", "--summary"});
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0) << err;
        EXPECT_EQ(countOf(err, c.said), 1) << err;
        const std::string why = "lanternfall: the language FR shows English: ";
        if (*c.english) {
            EXPECT_EQ(countOf(err, why), 1) << err;
            // The search starts at the explanation and not at the top, because the earlier line
            // about the file can contain the same words, as "I18n/FR is not valid JSON" does. If
            // the explanation is missing, the start is npos and nothing is found, so the check
            // fails as it should.
            EXPECT_NE(err.find(c.english, err.find(why)), std::string::npos) << err;
        } else {
            EXPECT_EQ(countOf(err, why), 0) << err;
        }
        // The summary must agree with the log: EN where a reason was expected, FR where none was.
        EXPECT_NE(out.find(*c.english ? "\"language\":\"EN\"" : "\"language\":\"FR\""), std::string::npos)
            << out;
    }
}

} // namespace
} // namespace lf
