#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AdMediation.hpp"

namespace lf {

class BKConfigReader;

// A fault a tester forces on the house network for one run.
enum class HouseAdFault { None, Load, Display, NeverInit };

// How our house-ad network behaves, for testers: read from the kit configuration's "houseAds"
// member. Times are real seconds; rates run from 0 to 1.
struct HouseAdSettings {
    double fillRate = 0.9;
    double loadLatencySeconds = 1.5;
    double displayFailureRate = 0.05;
    ConsentFlowGeography consentGeography = ConsentFlowGeography::Other;
    std::string countryCode = "FR";
    // Frames between the start call and the "initialised" notification.
    int initFrames = 5;
    double interstitialCloseAfterSeconds = 5;
    double rewardedSeconds = 15;
    double bannerRefreshSeconds = 30;
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    HouseAdFault fault = HouseAdFault::None;

    // Members absent or refused keep their defaults; each refusal is one line.
    static HouseAdSettings read(const BKConfigReader& member);
    // "load", "display" or "never-init".
    static std::optional<HouseAdFault> parseFault(std::string_view text);
};

} // namespace lf
