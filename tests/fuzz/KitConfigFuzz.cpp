// libFuzzer harness of the kit's configuration file: any file is read without a fault, and what the
// kit takes from it stays within what the rest of the kit relies on (sample names usable and unique,
// texts within their limits, a secure privacy page, intervals in range); the testers' password
// never reaches the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.hpp"
#include "kit/core/BKConfig.hpp"
#include "kit/core/BKConfigReader.hpp"

namespace {

const std::filesystem::path& file() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("lanternfall-fuzz-kit-" + std::to_string(::getpid()) + ".json");
    return path;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void checkSamples(const lf::BKConfig& c) {
    check(c.ABSamples.size() <= 32);
    for (size_t i = 0; i < c.ABSamples.size(); ++i) {
        const std::string& name = c.ABSamples[i];
        check(!name.empty() && name.size() <= 64 && name != "control");
        check(lf::BKConfigReader::trim(name) == name);
        for (size_t j = 0; j < i; ++j) {
            check(c.ABSamples[j] != name);
        }
    }
}

lf::BKConfig load(const std::string& text, lf::Log& log) {
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    return lf::BKConfig::load(file(), log);
}

std::vector<std::string> lines(const lf::Log& log) {
    std::vector<std::string> out;
    for (const lf::LogEntry& e : log.entries()) {
        out.push_back(e.text);
    }
    return out;
}

// The password never reaches the log: the same file with another password of the same length
// says exactly the same lines. (Looking for the password's text in the lines would also find it
// where a line holds those letters by chance.)
void checkPasswordUnsaid(const std::string& text) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("debugPassword") || !j["debugPassword"].is_string()) {
        return;
    }
    std::string password = j["debugPassword"].get<std::string>();
    std::string other(password.size(), 'x');
    if (other == password) {
        other.assign(password.size(), 'y');
    }
    lf::Log first;
    lf::Log second;
    load(j.dump(), first);
    j["debugPassword"] = other;
    load(j.dump(), second);
    check(lines(first) == lines(second));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    lf::Log log;
    lf::BKConfig c = load(text, log);
    checkSamples(c);
    check(c.gameBkId.size() <= 64 && c.ABForcedSample.size() <= 64 && c.debugPassword.size() <= 128);
    check(c.AndroidInterstitial.size() <= 128 && c.AndroidRewarded.size() <= 128 &&
          c.AndroidBanner.size() <= 128);
    check(lf::BKConfigReader::isHttpsAddress(c.privacyPolicyUrl));
    check(c.InterstitialInterval >= 0 && c.InterstitialInterval <= 86400);
    check(c.houseAds.fillRate >= 0 && c.houseAds.fillRate <= 1);
    check(c.houseAds.initFrames >= 1 && c.houseAds.initFrames <= 600);
    for (const lf::LogEntry& e : log.entries()) {
        // One refusal, one line: a value is cut and escaped before it is written.
        check(e.text.find('\n') == std::string::npos && e.text.size() < 4096);
    }
    checkPasswordUnsaid(text);
    return 0;
}
