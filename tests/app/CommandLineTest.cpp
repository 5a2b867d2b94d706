/*
 * Checks how an argument list becomes an options record, and how a bad list becomes a one-line
 * error naming the offending text. Most tests hand a literal list to the parser and read either
 * the error or the options from the result, so they share no state. The data folder test is
 * different: it changes the environment of the whole process, so it has to put the variables back
 * before it ends.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.hpp"

namespace lf {
namespace {

// One list mixes switches that stand alone with options that consume the next argument, so an
// option taking too few or too many arguments would shift everything after it. The language and ad
// options have tests of their own below.
TEST(CommandLineTest, ReadsEveryOption) {
    auto r = CommandLine::parse({"--headless",
                                 "--data-dir",
                                 "/tmp/d",
                                 "--seconds",
                                 "2.5",
                                 "--seed",
                                 "42",
                                 "--summary",
                                 "--autoplay",
                                 "--no-boost",
                                 "--screenshot",
                                 "s.png",
                                 "--verbose",
                                 "--analytics-url",
                                 "http://127.0.0.1:8080/v",
                                 "--progress-every",
                                 "10",
                                 "--page",
                                 "RANK",
                                 "--screenshot-when",
                                 "NextMatchButton",
                                 "--press",
                                 "SettingsButton@2",
                                 "--press",
                                 "Tab RANK@0.5",
                                 "--draw-stats"});
    // Stops here on a parse error, because the checks below would then fail without showing the
    // reason, and the seconds value is dereferenced.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.summary && r.options.autoplay && r.options.verbose && r.options.noBoost);
    EXPECT_TRUE(r.options.drawStats);
    EXPECT_EQ(r.options.screenshot, "s.png");
    EXPECT_EQ(r.options.page, "RANK");
    EXPECT_EQ(r.options.screenshotWhen, "NextMatchButton");
    ASSERT_EQ(r.options.presses.size(), 2u);
    EXPECT_EQ(r.options.presses[1].button, "Tab RANK");
    EXPECT_DOUBLE_EQ(r.options.presses[1].gameSeconds, 0.5);
    EXPECT_DOUBLE_EQ(r.options.progressEvery, 10);
    EXPECT_EQ(r.options.analyticsUrl, "http://127.0.0.1:8080/v");
}

// Lower-case input is raised to capitals, so "de" and "DE" select the same language.
TEST(CommandLineTest, ALanguageIsTwoLettersInCapitals) {
    EXPECT_EQ(CommandLine::parse({"--language", "de"}).options.language, "DE");
    EXPECT_EQ(CommandLine::parse({"--language", "RU"}).options.language, "RU");
    EXPECT_EQ(CommandLine::parse({}).options.language, "") << "the stored or device language stays";
}

// A rejected list is recognised by its message alone: the fragment in each row must appear in the
// error, so a list accepted with an empty error fails the row.
TEST(CommandLineTest, RejectsWhatItDoesNotKnowNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Several rows sit just past a limit. Times stop at 10000000, so 10000000.5 is refused;
    // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit seed can hold.
    // An option given last without its value is named itself, while a bad value is quoted as it
    // was typed.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "--seconds"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seconds", "abc"}, "abc"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seconds", "1e308"}, "from 0 to 10000000, not '1e308'"},
        {{"--seconds", "10000000.5"}, "10000000.5"},
        {{"--progress-every", "1e9"}, "1e9"},
        {{"--show-ad", "rewarded@1e300"}, "rewarded@1e300"},
        {{"--press", "SettingsButton@2e7"}, "SettingsButton@2e7"},
        {{"--seed", "18446744073709551616"}, "18446744073709551616"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"extra"}, "extra"},
        {{"--analytics-url"}, "--analytics-url"},
        {{"--analytics-url", "http://games.example.net/v"}, "http://games"},
        {{"--analytics-url", "http://127.0.0.1:9/api"}, "\"/v\""},
        {{"--show-ad", "banner@5"}, "banner@5"},
        {{"--show-ad", "rewarded"}, "rewarded"},
        {{"--show-ad", "rewarded@-2"}, "rewarded@-2"},
        {{"--ads-fault", "sometimes"}, "sometimes"},
        {{"--language", "FRA"}, "FRA"},
        {{"--language", "../x"}, "../x"},
        {{"--language"}, "--language"},
        {{"--progress-every", "0"}, "0"},
        {{"--page"}, "--page"},
        {{"--page", ""}, "--page"},
        {{"--press", "SettingsButton"}, "SettingsButton"},
        {{"--press", "@2"}, "@2"},
        {{"--press", "SettingsButton@soon"}, "SettingsButton@soon"},
        {{"--screenshot-when", ""}, "--screenshot-when"},
    };
    for (const Case& c : cases) {
        auto r = CommandLine::parse(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
    // The upper limit is inclusive: exactly 10000000 passes, where the table above refuses half a
    // second more.
    EXPECT_EQ(CommandLine::parse({"--seconds", "10000000"}).error, "") << "the longest run is taken";
}

TEST(CommandLineTest, TestersAdSwitchesKeepTheirOrder) {
    auto r = CommandLine::parse(
        {"--show-ad", "interstitial@70", "--show-ad", "rewarded@100.5", "--ads-fault", "never-init"});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.options.showAds.size(), 2u);
    EXPECT_EQ(r.options.showAds[0].format, ShowAdRequest::Format::Interstitial);
    EXPECT_DOUBLE_EQ(r.options.showAds[0].gameSeconds, 70);
    EXPECT_EQ(r.options.showAds[1].format, ShowAdRequest::Format::Rewarded);
    EXPECT_DOUBLE_EQ(r.options.showAds[1].gameSeconds, 100.5);
    EXPECT_EQ(r.options.adsFault, "never-init");
}

// The order of preference is an absolute XDG_DATA_HOME, then .local/share under an absolute HOME,
// then a folder in the working directory. A relative path counts as unusable in either variable.
// The note stays empty when XDG_DATA_HOME is merely unset and HOME serves, since that is the
// normal case.
TEST(CommandLineTest, TheDefaultDataFolderFollowsTheXdgRulesAndSaysWhenItFallsBack) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::string folder;
        std::string note;
    };
    // The last fallback depends on where the test runs, so its expected path is worked out here
    // instead of being written in the table.
    const std::string here = std::filesystem::current_path().string();
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/lanternfall", ""},
        {nullptr, "/h", "/h/.local/share/lanternfall", ""},
        {"rel/data", "/h", "/h/.local/share/lanternfall",
         "XDG_DATA_HOME is not an absolute path ('rel/data'), so it is ignored; saving in "
         "/h/.local/share/lanternfall"},
        {nullptr, nullptr, here + "/lanternfall-data",
         "XDG_DATA_HOME is unset and HOME is unset or not an absolute path; saving in " + here +
             "/lanternfall-data"},
        {"rel", "also/rel", here + "/lanternfall-data",
         "XDG_DATA_HOME is not an absolute path ('rel'), so it is ignored and HOME is unset or not an "
         "absolute "
         "path; saving in " +
             here + "/lanternfall-data"},
    };
    // Kept as string copies, because the pointer getenv returns may stop being valid once setenv
    // or unsetenv changes that variable. An empty optional records that the variable was unset.
    std::optional<std::string> savedXdg, savedHome;
    if (const char* v = std::getenv("XDG_DATA_HOME")) {
        savedXdg = v;
    }
    if (const char* v = std::getenv("HOME")) {
        savedHome = v;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // The final 1 makes setenv overwrite an existing value. Without it, a later row would
        // still see the path of an earlier one.
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // Fresh for each row, so a note from the row before cannot pass for this one's.
        std::string note;
        EXPECT_EQ(CommandLine::defaultDataDir(&note), std::filesystem::path(c.folder));
        EXPECT_EQ(note, c.note);
    }
    // The loop uses only EXPECT checks, which carry on after a failure, so these lines are reached
    // and later tests get the original environment. An ASSERT in the loop would return past them.
    savedXdg ? ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
} // namespace lf
