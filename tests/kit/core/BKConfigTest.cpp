#include "kit/core/BKConfig.hpp"

#include <fstream>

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
        "privacyHost": "games.example", "houseAds": {"fillRate": 0.25, "countryCode": "DE"}})");
    BKConfig c = BKConfig::fromJson(j, "kit.json", log);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(c.gameBkId, "lf-42");
    EXPECT_EQ(c.ABVersion, 3u);
    EXPECT_EQ(c.ABForcedSample, "red");
    EXPECT_EQ(c.ABSamples, (std::vector<std::string>{"blue", " red "}));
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
    EXPECT_EQ(c.privacyHost, "games.example");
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
          Case{"ABSamples", R"({"ABSamples": ["blue", 3], "gameBkId": "g"})"},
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
        EXPECT_EQ(line.find("1234"), std::string::npos) << "values are not echoed";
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
    for (const char* name : {"missing.json", "broken.json"}) {
        SCOPED_TRACE(name);
        Log log;
        BKConfig c = BKConfig::load(dir / name, log);
        EXPECT_EQ(errorCount(log), 1u);
        EXPECT_NE(log.entries()[0].text.find(name), std::string::npos);
        EXPECT_EQ(c.InterstitialInterval, 20);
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
