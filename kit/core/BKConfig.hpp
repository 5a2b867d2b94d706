#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kit/ads/HouseAdSettings.hpp"
#include "kit/core/BKLogCategories.hpp"

namespace lf {

class Log;

// The kit's configuration, a designer's data file (content/data/kit.json) read once at start-up.
// Every member has the default of a new configuration; a member that cannot be read keeps it.
class BKConfig {
public:
    // The kit version shown in the settings panel and reported by the analytics.
    static constexpr std::string_view VERSION = "2.5.0";
    static constexpr std::string_view kDefaultPrivacyPolicyUrl =
        "https://privacy.toolbelt-games.example/privacy-policy";

    std::string gameBkId;
    uint32_t ABVersion = 1;
    std::string ABForcedSample;
    std::vector<std::string> ABSamples;
    bool ABDebugLog = true;
    bool UseBanners = true;
    float InterstitialInterval = 20;
    bool rewardedResetDelay = false;
    BKLogCategories activeLogs = BKLogCategories::None;
    std::string IosInterstitial, IosRewarded, IosBanner;
    std::string AndroidInterstitial, AndroidRewarded, AndroidBanner;
    bool MmpAttribution = true;
    // The debug window's password; never logged or shown.
    std::string debugPassword;
    // The games service's base address; empty sends nothing.
    std::string analyticsBaseUrl;
    // The publisher's privacy-policy page; only an https address is taken.
    std::string privacyPolicyUrl = std::string(kDefaultPrivacyPolicyUrl);
    // How the house ad network behaves, for testers.
    HouseAdSettings houseAds;

    bool TransparentBannerBackground() const { return transparentBannerBackground_; }

    // Reads the file; a missing or malformed file is one line naming it, and each member refused
    // (wrong kind, too long, out of range, a bad sample name) one line naming the member and the
    // value used instead; the defaults stay for what could not be read.
    static BKConfig load(const std::filesystem::path& file, Log& log);
    static BKConfig fromJson(const nlohmann::json& j, std::string_view fileName, Log& log);

    // Writes "[Toolbelt][CONFIG]" followed by the message as a warning, whatever activeLogs holds.
    static void LogWarning(Log& log, std::string_view message);

private:
    bool transparentBannerBackground_ = false;
};

} // namespace lf
