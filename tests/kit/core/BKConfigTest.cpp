#include "kit/core/BKConfig.hpp"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "support/TempDir.hpp"

namespace lf {
namespace {

size_t errorCount(const Log& log) {
    return std::count_if(log.entries().begin(), log.entries().end(),
                         [](const LogEntry& e) { return e.level == LogLevel::Error; });
}

TEST(BKConfigTest, ANewConfigurationHasTheDefaults) {
    BKConfig c;
    EXPECT_EQ(BKConfig::VERSION, "2.5.0");
    EXPECT_EQ(c.gameBkId, "");
    EXPECT_EQ(c.ABVersion, 1u);
    EXPECT_EQ(c.ABForcedSample, "");
    EXPECT_TRUE(c.ABSamples.empty());
    EXPECT_TRUE(c.ABDebugLog);
    EXPECT_TRUE(c.UseBanners);
    EXPECT_FALSE(c.TransparentBannerBackground());
    EXPECT_FLOAT_EQ(c.InterstitialInterval, 20);
    EXPECT_FALSE(c.rewardedResetDelay);
    EXPECT_EQ(c.activeLogs, BKLogCategories::None);
    EXPECT_TRUE(c.MmpAttribution);
    EXPECT_EQ(c.analyticsBaseUrl, "");
    EXPECT_EQ(c.privacyPolicyUrl, "https://privacy.toolbelt-games.example/privacy-policy");
}

TEST(BKConfigTest, ReadsEveryMember) {
    Log log;
    auto j = nlohmann::json::parse(R"({
        "gameBkId": "lf-42", "ABVersion": 3, "ABForcedSample": "red", "ABSamples": ["blue", " red "],
        "ABDebugLog": false, "UseBanners": false, "TransparentBannerBackground": true,
        "InterstitialInterval": 35.5, "rewardedResetDelay": true, "activeLogs": ["TBRequests", "AdMediation"],
        "IosInterstitial": "ii", "IosRewarded": "ir", "IosBanner": "ib",
        "AndroidInterstitial": "ai", "AndroidRewarded": "ar", "AndroidBanner": "ab",
        "MmpAttribution": false, "debugPassword": "open sesame", "analyticsBaseUrl": "https://games.example/v",
        "privacyPolicyUrl": "https://games.example/privacy-policy", "houseAds": {"fillRate": 0.25, "countryCode": "DE"}})");
    BKConfig c = BKConfig::fromJson(j, "kit.json", log);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(c.gameBkId, "lf-42");
    EXPECT_EQ(c.ABVersion, 3u);
    EXPECT_EQ(c.ABForcedSample, "red");
    EXPECT_EQ(c.ABSamples, (std::vector<std::string>{"blue", "red"})) << "names are trimmed";
    EXPECT_FALSE(c.ABDebugLog);
    EXPECT_FALSE(c.UseBanners);
    EXPECT_TRUE(c.TransparentBannerBackground());
    EXPECT_FLOAT_EQ(c.InterstitialInterval, 35.5f);
    EXPECT_TRUE(c.rewardedResetDelay);
    EXPECT_EQ(c.activeLogs, BKLogCategories::TBRequests | BKLogCategories::AdMediation);
    EXPECT_EQ(c.IosBanner, "ib");
    EXPECT_EQ(c.AndroidInterstitial, "ai");
    EXPECT_EQ(c.AndroidRewarded, "ar");
    EXPECT_EQ(c.AndroidBanner, "ab");
    EXPECT_FALSE(c.MmpAttribution);
    EXPECT_EQ(c.debugPassword, "open sesame");
    EXPECT_EQ(c.analyticsBaseUrl, "https://games.example/v");
    EXPECT_EQ(c.privacyPolicyUrl, "https://games.example/privacy-policy");
    EXPECT_DOUBLE_EQ(c.houseAds.fillRate, 0.25);
    EXPECT_EQ(c.houseAds.countryCode, "DE");
}

TEST(BKConfigTest, AMalformedMemberIsReportedInOneLineAndKeepsItsDefault) {
    struct Case {
        const char* member;
        const char* json;
    };
    for (const Case& c :
         {Case{"ABVersion", R"({"ABVersion": -2, "gameBkId": "g"})"},
          Case{"ABSamples", R"({"ABSamples": {"blue": 3}, "gameBkId": "g"})"},
          Case{"activeLogs", R"({"activeLogs": ["Everything"], "gameBkId": "g"})"},
          Case{"InterstitialInterval", R"({"InterstitialInterval": "soon", "gameBkId": "g"})"},
          Case{"debugPassword", R"({"debugPassword": 1234, "gameBkId": "g"})"},
          Case{"houseAds", R"({"houseAds": {"fillRate": 7}, "gameBkId": "g"})"}}) {
        SCOPED_TRACE(c.member);
        Log log;
        BKConfig read = BKConfig::fromJson(nlohmann::json::parse(c.json), "kit.json", log);
        ASSERT_EQ(log.entries().size(), 1u);
        const std::string& line = log.entries()[0].text;
        EXPECT_NE(line.find("kit.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.member), std::string::npos) << line;
        EXPECT_EQ(line.find("1234"), std::string::npos) << "the password is never echoed";
        EXPECT_EQ(read.gameBkId, "g") << "the other members still load";
        BKConfig fresh;
        EXPECT_EQ(read.ABVersion, fresh.ABVersion);
        EXPECT_EQ(read.ABSamples, fresh.ABSamples);
        EXPECT_EQ(read.activeLogs, fresh.activeLogs);
        EXPECT_EQ(read.InterstitialInterval, fresh.InterstitialInterval);
        EXPECT_EQ(read.debugPassword, fresh.debugPassword);
    }
}

TEST(BKConfigTest, AMissingOrBrokenFileGivesTheDefaultsAndOneLineNamingIt) {
    auto dir = test::freshTempDir();
    std::ofstream(dir / "broken.json") << "{\"gameBkId\": ";
    std::ofstream(dir / "array.json") << "[{\"gameBkId\": \"g\"}]";
    for (const char* name : {"missing.json", "broken.json", "array.json"}) {
        SCOPED_TRACE(name);
        Log log;
        BKConfig c = BKConfig::load(dir / name, log);
        EXPECT_EQ(errorCount(log), 1u);
        EXPECT_NE(log.entries()[0].text.find(name), std::string::npos);
        EXPECT_EQ(c.InterstitialInterval, 20);
        EXPECT_EQ(c.gameBkId, "");
    }
    Log log;
    BKConfig::load(dir / "array.json", log);
    EXPECT_NE(log.entries()[0].text.find("holds a JSON array"), std::string::npos) << "called what it is";
}

// Each refused member is one line naming it, the value found and the value used instead; the
// others still load.
TEST(BKConfigTest, RefusedMembersSayWhatWasFoundAndWhatIsUsed) {
    const std::string longName(1 << 20, 'x');
    // A long value is shown cut to its first characters.
    const std::string cut = "\"" + std::string(36, 'x') + "...";
    struct Case {
        std::string json;
        std::vector<std::string> lines;
        std::function<void(const BKConfig&)> check;
    };
    const std::vector<Case> cases = {
        {R"({"ABVersion": 4294967297})",
         {"kit.json: ABVersion 4294967297 is not a whole number from 0 to 4294967295; using 1"},
         [](const BKConfig& c) { EXPECT_EQ(c.ABVersion, 1u) << "not wrapped"; }},
        {R"({"ABVersion": 18446744073709551616})",
         {"kit.json: ABVersion 1.8446744073709552e+19 is not a whole number from 0 to 4294967295; using 1"},
         [](const BKConfig& c) { EXPECT_EQ(c.ABVersion, 1u); }},
        {R"({"ABVersion": 2.5})",
         {"kit.json: ABVersion 2.5 is not a whole number from 0 to 4294967295; using 1"},
         [](const BKConfig& c) { EXPECT_EQ(c.ABVersion, 1u); }},
        {R"({"ABVersion": 4294967295})", {}, [](const BKConfig& c) { EXPECT_EQ(c.ABVersion, 4294967295u); }},
        {R"({"InterstitialInterval": -5})",
         {"kit.json: InterstitialInterval -5 is outside 0 to 86400; using 20"},
         [](const BKConfig& c) { EXPECT_EQ(c.InterstitialInterval, 20); }},
        {R"({"InterstitialInterval": 1e300})",
         {"kit.json: InterstitialInterval 1e+300 is outside 0 to 86400; using 20"},
         [](const BKConfig& c) { EXPECT_EQ(c.InterstitialInterval, 20); }},
        {R"({"ABSamples": ["blue", "", " blue ", "control", "red", 7]})",
         {R"(kit.json: ABSamples[1] "" is empty; left out, using ["blue","red"])",
          R"(kit.json: ABSamples[2] " blue " repeats an earlier name; left out, using ["blue","red"])",
          R"(kit.json: ABSamples[3] "control" is a name the kit keeps for itself; left out, using ["blue","red"])",
          R"(kit.json: ABSamples[5] 7 is not a text; left out, using ["blue","red"])"},
         [](const BKConfig& c) {
             EXPECT_EQ(c.ABSamples, (std::vector<std::string>{"blue", "red"}));
         }},
        {R"({"ABSamples": ["blue", ")" + longName + R"("]})",
         {"kit.json: ABSamples[1] " + cut + R"( is longer than 64 characters; left out, using ["blue"])"},
         [](const BKConfig& c) { EXPECT_EQ(c.ABSamples, std::vector<std::string>{"blue"}); }},
        {R"({"ABSamples": "blue"})",
         {R"(kit.json: ABSamples "blue" is not a list of names; using [])"},
         [](const BKConfig& c) { EXPECT_TRUE(c.ABSamples.empty()); }},
        {R"({"gameBkId": ")" + longName + R"("})",
         {"kit.json: gameBkId " + cut + R"( is longer than 64 characters; using "")"},
         [](const BKConfig& c) { EXPECT_EQ(c.gameBkId, ""); }},
        {R"({"debugPassword": ")" + longName + R"("})",
         {"kit.json: debugPassword is longer than 128 characters; using none: the debug window stays locked"},
         [](const BKConfig& c) { EXPECT_EQ(c.debugPassword, ""); }},
        {R"({"houseAds": {"loadLatencySeconds": -1, "fillRte": 1}})",
         {"kit.json: houseAds.loadLatencySeconds -1 is outside 0 to 3600; using 1.5",
          "kit.json: houseAds.fillRte is not a member the kit reads; ignored"},
         [](const BKConfig& c) { EXPECT_EQ(c.houseAds.loadLatencySeconds, 1.5); }},
        {R"({"analyticsBaseUrl": "https://games.example/api"})",
         {R"(kit.json: analyticsBaseUrl "https://games.example/api" is refused: its path must end in "/v", )"
          R"(which the API version follows (not "/api"); using "": analytics are off)"},
         [](const BKConfig& c) { EXPECT_EQ(c.analyticsBaseUrl, ""); }},
        {R"({"analyticsBaseUrl": "https://user:pw@games.example/v"})",
         {R"(kit.json: analyticsBaseUrl is refused: it must not carry a user name or password; using "": )"
          R"(analytics are off)"},
         [](const BKConfig& c) { EXPECT_EQ(c.analyticsBaseUrl, ""); }},
        {R"({"privacyHost": "games.example"})",
         {"kit.json: privacyHost is not a member the kit reads; ignored"},
         [](const BKConfig&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 80));
        Log log;
        BKConfig read = BKConfig::fromJson(nlohmann::json::parse(c.json), "kit.json", log);
        std::vector<std::string> lines;
        for (const LogEntry& e : log.entries()) {
            lines.push_back(e.text);
        }
        EXPECT_EQ(lines, c.lines);
        c.check(read);
    }
}

// Only a secure page on a plain host opens; anything else keeps the publisher's page.
TEST(BKConfigTest, ThePrivacyAddressMustBeHttpsOnAPlainHost) {
    struct Case {
        const char* address;
        bool taken;
    };
    for (const Case& c :
         {Case{"https://games.example/privacy-policy", true},
          Case{"https://games.example:8443/legal/privacy-policy?lang=fr#top", true},
          Case{"https://games.example", true}, Case{"http://games.example/privacy-policy", false},
          Case{"HTTPS://games.example/privacy-policy", false},
          Case{"javascript:alert(1)//https://games.example", false},
          Case{"https://user@evil.example/privacy-policy", false},
          Case{"https://evil.example\\@games.example/", false}, Case{"https:///privacy-policy", false},
          Case{"https://games.example:99999/", false}, Case{"https://games.example/privacy policy", false},
          Case{"https://games.example/\"onload=\"x", false}, Case{"file:///etc/passwd", false}}) {
        SCOPED_TRACE(c.address);
        Log log;
        BKConfig read = BKConfig::fromJson({{"privacyPolicyUrl", c.address}}, "kit.json", log);
        EXPECT_EQ(read.privacyPolicyUrl, c.taken ? c.address : BKConfig::kDefaultPrivacyPolicyUrl);
        EXPECT_EQ(log.entries().size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_NE(log.entries()[0].text.find("privacyPolicyUrl"), std::string::npos);
        }
    }
}

TEST(BKConfigTest, TheShippedFileReadsCleanly) {
    Log log;
    BKConfig::load(std::filesystem::path(LF_SOURCE_DIR) / "content/data/kit.json", log);
    EXPECT_TRUE(log.entries().empty());
}

TEST(BKConfigTest, WarningsAreWrittenWhateverTheLogCategories) {
    Log log;
    BKConfig::LogWarning(log, "no banner id");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].text, "[Toolbelt][CONFIG]no banner id");
}

} // namespace
} // namespace lf
