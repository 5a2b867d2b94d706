/*
 * Builds the kit's configuration from a JSON document, starting from a default BKConfig and
 * replacing each member that reads well. BKConfigReader does the checking and the reporting, so
 * one bad member costs only itself and start-up goes on. load() gets the document from disk and
 * hands it to fromJson(), which reads the members one by one and ends by naming those it does not
 * know.
 */
#include "kit/core/BKConfig.hpp"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFile.hpp"
#include "kit/analytics/ServiceAddress.hpp"
#include "kit/core/BKConfigReader.hpp"

namespace lf {

using nlohmann::json;

namespace {

// Longest texts the kit takes from the file: each is stored, shown or sent, and the store and
// the outbox have size caps of their own.
constexpr size_t kNameLength = 64;
constexpr size_t kIdLength = 128;
constexpr size_t kAddressLength = 2048;
constexpr size_t kMostSamples = 32;
constexpr double kLongestInterval = 86400;

// Turns the names listed under "activeLogs" into one set of flags. choices() answers with
// positions in kNames, which are used directly as positions in kFlags, so the two lists must keep
// the same order and length: "TBRequests" is position 1 in both.
BKLogCategories readLogCategories(const BKConfigReader& file, BKLogCategories fallback) {
    static const std::vector<std::string_view> kNames = {"TBResourceLoad", "TBRequests", "AdMediation"};
    static const BKLogCategories kFlags[] = {BKLogCategories::TBResourceLoad, BKLogCategories::TBRequests,
                                             BKLogCategories::AdMediation};
    auto picked = file.choices("activeLogs", kNames);
    if (!picked) {
        return fallback;
    }
    // Starts from None and not from the fallback, so a list in the file replaces the default set;
    // an empty list therefore switches every category off, while a missing one keeps the fallback.
    BKLogCategories set = BKLogCategories::None;
    for (size_t i : *picked) {
        set = set | kFlags[i];
    }
    return set;
}

// The games service's base address: one ServiceAddress refuses reads as none, so analytics are off
// rather than sent where the service is not.
std::string readServiceAddress(const BKConfigReader& file, const std::string& fallback) {
    std::string address = file.text("analyticsBaseUrl", fallback, kAddressLength);
    // The fallback is returned without being judged: text() has already reported a value it
    // refused, and a second line about the same member would blame the default.
    if (address == fallback || ServiceAddress::problem(address).empty()) {
        return address;
    }
    file.report(ServiceAddress::refusal("analyticsBaseUrl", address) + "; using \"" + fallback +
                "\": analytics are off");
    return fallback;
}

} // namespace

// Each read passes the member's present value as its fallback, so the defaults stand in one place,
// the class definition. A document that is not an object, such as the null of a failed read, gives
// a configuration made of defaults alone.
BKConfig BKConfig::fromJson(const json& j, std::string_view fileName, Log& log) {
    BKConfig c;
    BKConfigReader file(j, std::string(fileName), log);
    c.gameBkId = file.text("gameBkId", c.gameBkId, kNameLength);
    // The limits given to whole() are those of uint32_t, so the cast cannot change the number.
    c.ABVersion = static_cast<uint32_t>(file.whole("ABVersion", c.ABVersion, 0, UINT32_MAX));
    c.ABForcedSample = file.text("ABForcedSample", c.ABForcedSample, kNameLength);
    // "control" is the control group's own name; a sample of that name would be drawn twice.
    c.ABSamples = file.names("ABSamples", kNameLength, kMostSamples, {"control"});
    c.ABDebugLog = file.flag("ABDebugLog", c.ABDebugLog);
    c.UseBanners = file.flag("UseBanners", c.UseBanners);
    c.transparentBannerBackground_ = file.flag("TransparentBannerBackground", c.transparentBannerBackground_);
    c.InterstitialInterval =
        static_cast<float>(file.number("InterstitialInterval", c.InterstitialInterval, 0, kLongestInterval));
    c.rewardedResetDelay = file.flag("rewardedResetDelay", c.rewardedResetDelay);
    c.activeLogs = readLogCategories(file, c.activeLogs);
    c.IosInterstitial = file.text("IosInterstitial", c.IosInterstitial, kIdLength);
    c.IosRewarded = file.text("IosRewarded", c.IosRewarded, kIdLength);
    c.IosBanner = file.text("IosBanner", c.IosBanner, kIdLength);
    c.AndroidInterstitial = file.text("AndroidInterstitial", c.AndroidInterstitial, kIdLength);
    c.AndroidRewarded = file.text("AndroidRewarded", c.AndroidRewarded, kIdLength);
    c.AndroidBanner = file.text("AndroidBanner", c.AndroidBanner, kIdLength);
    c.MmpAttribution = file.flag("MmpAttribution", c.MmpAttribution);
    // Read with secret() and not text(), whose refusals quote the value and would put the password
    // in the log.
    c.debugPassword =
        file.secret("debugPassword", c.debugPassword, kIdLength, "none: the debug window stays locked");
    c.analyticsBaseUrl = readServiceAddress(file, c.analyticsBaseUrl);
    c.privacyPolicyUrl = file.httpsAddress("privacyPolicyUrl", c.privacyPolicyUrl, kAddressLength);
    if (auto houseAds = file.object("houseAds")) {
        c.houseAds = HouseAdSettings::read(*houseAds);
    }
    // Must name every member read above: one that is read but not listed here would take effect
    // and still be reported as ignored. The members inside "houseAds" are not checked by this
    // call, which sees the top level only.
    file.reportUnknown({"gameBkId",
                        "ABVersion",
                        "ABForcedSample",
                        "ABSamples",
                        "ABDebugLog",
                        "UseBanners",
                        "TransparentBannerBackground",
                        "InterstitialInterval",
                        "rewardedResetDelay",
                        "activeLogs",
                        "IosInterstitial",
                        "IosRewarded",
                        "IosBanner",
                        "AndroidInterstitial",
                        "AndroidRewarded",
                        "AndroidBanner",
                        "MmpAttribution",
                        "debugPassword",
                        "analyticsBaseUrl",
                        "privacyPolicyUrl",
                        "houseAds"});
    return c;
}

// Only the last part of the path goes into the messages: for content/data/kit.json they begin with
// "kit.json: ".
BKConfig BKConfig::load(const std::filesystem::path& file, Log& log) {
    // A missing, oversized or broken file has been reported by the reader and reads as null.
    return fromJson(DataFile::read(file, log), file.filename().string(), log);
}

void BKConfig::LogWarning(Log& log, std::string_view message) {
    log.warning("[Toolbelt][CONFIG]" + std::string(message));
}

} // namespace lf
