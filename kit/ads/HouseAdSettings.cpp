/*
 * Turns the "houseAds" configuration member into a HouseAdSettings and a tester's fault word into
 * a HouseAdFault. Both functions are static and keep no state; a bad value costs only its own
 * setting.
 */
#include "kit/ads/HouseAdSettings.hpp"

#include "kit/core/BKConfigReader.hpp"

namespace lf {

// Starts from the struct's defaults and passes each one to the reader as the fallback, with the
// allowed range beside it. A fillRate of 1.5 falls outside 0 to 1, so 0.9 stays.
HouseAdSettings HouseAdSettings::read(const BKConfigReader& member) {
    HouseAdSettings s;
    constexpr double kLongest = 3600;
    s.fillRate = member.number("fillRate", s.fillRate, 0, 1);
    s.loadLatencySeconds = member.number("loadLatencySeconds", s.loadLatencySeconds, 0, kLongest);
    s.displayFailureRate = member.number("displayFailureRate", s.displayFailureRate, 0, 1);
    s.interstitialCloseAfterSeconds =
        member.number("interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds, 0, kLongest);
    s.rewardedSeconds = member.number("rewardedSeconds", s.rewardedSeconds, 0, kLongest);
    s.bannerRefreshSeconds = member.number("bannerRefreshSeconds", s.bannerRefreshSeconds, 1, kLongest);
    s.bannerRevenue = member.number("bannerRevenue", s.bannerRevenue, 0, 1000);
    s.interstitialRevenue = member.number("interstitialRevenue", s.interstitialRevenue, 0, 1000);
    s.rewardedRevenue = member.number("rewardedRevenue", s.rewardedRevenue, 0, 1000);
    s.initFrames = static_cast<int>(member.whole("initFrames", s.initFrames, 1, 600));
    // Same order as the names given to choice() below, whose result indexes this table: "other"
    // gives 1, hence Other. Change both together.
    static const ConsentFlowGeography kGeographies[] = {
        ConsentFlowGeography::Gdpr, ConsentFlowGeography::Other, ConsentFlowGeography::Unknown};
    if (auto picked = member.choice("consentGeography", {"gdpr", "other", "unknown"})) {
        s.consentGeography = kGeographies[*picked];
    }
    s.countryCode = member.text("countryCode", s.countryCode, 8);
    // Must name each key read above, or a valid setting would be reported as unknown.
    member.reportUnknown({"fillRate", "loadLatencySeconds", "displayFailureRate",
                          "interstitialCloseAfterSeconds", "rewardedSeconds", "bannerRefreshSeconds",
                          "bannerRevenue", "interstitialRevenue", "rewardedRevenue", "initFrames",
                          "consentGeography", "countryCode"});
    return s;
}

// Matches exactly, including case. Anything else, the empty text included, gives nullopt rather
// than None, so the caller can tell a mistyped word from no fault.
std::optional<HouseAdFault> HouseAdSettings::parseFault(std::string_view text) {
    if (text == "load") {
        return HouseAdFault::Load;
    }
    if (text == "display") {
        return HouseAdFault::Display;
    }
    if (text == "never-init") {
        return HouseAdFault::NeverInit;
    }
    return std::nullopt;
}

} // namespace lf
