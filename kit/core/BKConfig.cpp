#include "kit/core/BKConfig.hpp"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "engine/storage/DataFile.hpp"

namespace lf {

using nlohmann::json;

namespace {

struct Member {
    const char* name;
    // False when the value has the wrong shape; the field is left as it was.
    std::function<bool(const json&, BKConfig&)> read;
};

template <class T> bool readAs(const json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            return false;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            return false;
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) {
            return false;
        }
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        if (!j.is_number_unsigned()) {
            return false;
        }
    }
    out = j.get<T>();
    return true;
}

bool readStrings(const json& j, std::vector<std::string>& out) {
    if (!j.is_array()) {
        return false;
    }
    std::vector<std::string> values;
    for (const json& item : j) {
        if (!item.is_string()) {
            return false;
        }
        values.push_back(item.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool readLogCategories(const json& j, BKLogCategories& out) {
    static const std::pair<const char*, BKLogCategories> kNames[] = {
        {"TBResourceLoad", BKLogCategories::TBResourceLoad},
        {"TBRequests", BKLogCategories::TBRequests},
        {"AdMediation", BKLogCategories::AdMediation},
    };
    if (!j.is_array()) {
        return false;
    }
    BKLogCategories set = BKLogCategories::None;
    for (const json& item : j) {
        auto it = std::find_if(std::begin(kNames), std::end(kNames),
                               [&](const auto& n) { return item.is_string() && item == n.first; });
        if (it == std::end(kNames)) {
            return false;
        }
        set = set | it->second;
    }
    out = set;
    return true;
}

template <auto Field> Member plain(const char* name) {
    return {name, [](const json& j, BKConfig& c) { return readAs(j, c.*Field); }};
}

} // namespace

BKConfig BKConfig::fromJson(const json& j, std::string_view fileName, Log& log) {
    BKConfig c;
    const std::vector<Member> members = {
        plain<&BKConfig::gameBkId>("gameBkId"),
        plain<&BKConfig::ABVersion>("ABVersion"),
        plain<&BKConfig::ABForcedSample>("ABForcedSample"),
        {"ABSamples", [](const json& v, BKConfig& c) { return readStrings(v, c.ABSamples); }},
        plain<&BKConfig::ABDebugLog>("ABDebugLog"),
        plain<&BKConfig::UseBanners>("UseBanners"),
        plain<&BKConfig::transparentBannerBackground_>("TransparentBannerBackground"),
        plain<&BKConfig::InterstitialInterval>("InterstitialInterval"),
        plain<&BKConfig::rewardedResetDelay>("rewardedResetDelay"),
        {"activeLogs", [](const json& v, BKConfig& c) { return readLogCategories(v, c.activeLogs); }},
        plain<&BKConfig::IosInterstitial>("IosInterstitial"),
        plain<&BKConfig::IosRewarded>("IosRewarded"),
        plain<&BKConfig::IosBanner>("IosBanner"),
        plain<&BKConfig::AndroidInterstitial>("AndroidInterstitial"),
        plain<&BKConfig::AndroidRewarded>("AndroidRewarded"),
        plain<&BKConfig::AndroidBanner>("AndroidBanner"),
        plain<&BKConfig::MmpAttribution>("MmpAttribution"),
        plain<&BKConfig::debugPassword>("debugPassword"),
        plain<&BKConfig::analyticsBaseUrl>("analyticsBaseUrl"),
        plain<&BKConfig::privacyHost>("privacyHost"),
    };
    if (!j.is_object()) {
        return c;
    }
    for (const Member& m : members) {
        auto it = j.find(m.name);
        if (it != j.end() && !m.read(*it, c)) {
            // The value itself is left out: the password must never reach the log.
            log.error(std::string(fileName) + ": member '" + m.name +
                      "' has the wrong type; using its default");
        }
    }
    if (auto it = j.find("houseAds"); it != j.end()) {
        std::vector<std::string> problems;
        c.houseAds = HouseAdSettings::fromJson(*it, problems);
        for (const std::string& problem : problems) {
            log.error(std::string(fileName) + ": houseAds: " + problem + "; using its default");
        }
    }
    return c;
}

BKConfig BKConfig::load(const std::filesystem::path& file, Log& log) {
    // A missing, oversized or broken file has been reported by the reader and reads as null.
    return fromJson(DataFile::read(file, log), file.filename().string(), log);
}

void BKConfig::LogWarning(Log& log, std::string_view message) {
    log.warning("[Toolbelt][CONFIG]" + std::string(message));
}

} // namespace lf
