#include "kit/ads/HouseAdSettings.hpp"

namespace lf {

namespace {

void readNumber(const nlohmann::json& j, const char* key, double& out, double low, double high,
                std::vector<std::string>& problems) {
    if (!j.contains(key)) {
        return;
    }
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high) {
        problems.push_back(std::string(key) + " must be a number from " + std::to_string(low) + " to " +
                           std::to_string(high));
        return;
    }
    out = v.get<double>();
}

std::optional<ConsentFlowGeography> parseGeography(const std::string& text) {
    if (text == "gdpr") {
        return ConsentFlowGeography::Gdpr;
    }
    if (text == "other") {
        return ConsentFlowGeography::Other;
    }
    if (text == "unknown") {
        return ConsentFlowGeography::Unknown;
    }
    return std::nullopt;
}

} // namespace

HouseAdSettings HouseAdSettings::fromJson(const nlohmann::json& member, std::vector<std::string>& problems) {
    HouseAdSettings s;
    if (member.is_null()) {
        return s;
    }
    if (!member.is_object()) {
        problems.push_back("houseAds must be an object");
        return s;
    }
    constexpr double kLongest = 3600;
    readNumber(member, "fillRate", s.fillRate, 0, 1, problems);
    readNumber(member, "loadLatencySeconds", s.loadLatencySeconds, 0, kLongest, problems);
    readNumber(member, "displayFailureRate", s.displayFailureRate, 0, 1, problems);
    readNumber(member, "interstitialCloseAfterSeconds", s.interstitialCloseAfterSeconds, 0, kLongest,
               problems);
    readNumber(member, "rewardedSeconds", s.rewardedSeconds, 0, kLongest, problems);
    readNumber(member, "bannerRefreshSeconds", s.bannerRefreshSeconds, 1, kLongest, problems);
    readNumber(member, "bannerRevenue", s.bannerRevenue, 0, 1000, problems);
    readNumber(member, "interstitialRevenue", s.interstitialRevenue, 0, 1000, problems);
    readNumber(member, "rewardedRevenue", s.rewardedRevenue, 0, 1000, problems);
    double frames = s.initFrames;
    readNumber(member, "initFrames", frames, 1, 600, problems);
    s.initFrames = static_cast<int>(frames);
    if (member.contains("consentGeography")) {
        const auto& g = member["consentGeography"];
        auto parsed = g.is_string() ? parseGeography(g.get<std::string>()) : std::nullopt;
        if (parsed) {
            s.consentGeography = *parsed;
        } else {
            problems.push_back("consentGeography must be \"gdpr\", \"other\" or \"unknown\"");
        }
    }
    if (member.contains("countryCode")) {
        if (member["countryCode"].is_string()) {
            s.countryCode = member["countryCode"].get<std::string>();
        } else {
            problems.push_back("countryCode must be a text");
        }
    }
    return s;
}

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
