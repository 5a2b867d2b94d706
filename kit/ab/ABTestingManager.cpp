/*
 * Assigns the player to a test group and answers questions about it. The first call to
 * GetPlayerSample draws if nothing is stored, reads the stored name back and caches it; the other
 * queries build on that cached value. Names carry the configuration's version, so a player stored
 * under an older version matches none of the current samples.
 */
#include "kit/ab/ABTestingManager.hpp"

#include <random>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

namespace {

std::string_view trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

} // namespace

ABTestingManager::ABTestingManager() : random_(std::random_device{}()) {}

void ABTestingManager::onCreate() {
    registerIn(&BKManager::abTestingManager);
}

void ABTestingManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::abTestingManager);
}

void ABTestingManager::onStart() {
    BKManager* root = bkManager();
    // With this flag on, the log line itself is a question, so the draw may happen as early as
    // here.
    if (root && root->config().ABDebugLog) {
        engine().log().info("[AB Testing] : " + GetPlayerSample());
    }
}

uint32_t ABTestingManager::version() const {
    BKManager* root = bkManager();
    return root ? root->config().ABVersion : 1;
}

std::string ABTestingManager::ConvertSample(std::string_view name, bool allVersion) const {
    std::string trimmed(trim(name));
    return allVersion ? trimmed : std::to_string(version()) + "-" + trimmed;
}

std::vector<std::string> ABTestingManager::SampleList() const {
    BKManager* root = bkManager();
    std::vector<std::string> list;
    if (!root || root->config().ABSamples.empty()) {
        return list;
    }
    // Control is an ordinary entry and gets the same share as each configured sample.
    list.push_back(ConvertSample("control"));
    for (const std::string& sample : root->config().ABSamples) {
        list.push_back(ConvertSample(sample));
    }
    return list;
}

void ABTestingManager::DrawSample() {
    BKDataManager* data = bkManager() ? bkManager()->dataManager : nullptr;
    if (!data || data->HasPlayerSample()) {
        return;
    }
    std::vector<std::string> list = SampleList();
    double r = random_.value();
    // Splits 0 to 1 into equal slices. Two configured samples plus control give slices of 1/3; r =
    // 0.5 is not below 0.333 but is below 0.667, so the second entry wins. With no samples the
    // loop is skipped and an empty name is handed over.
    double share = list.empty() ? 0 : 1.0 / static_cast<double>(list.size());
    std::string pick;
    for (size_t i = 0; i < list.size(); ++i) {
        if (r < share * static_cast<double>(i + 1)) {
            pick = list[i];
            break;
        }
    }
    data->SetPlayerSample(pick);
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) {
        return *_sample;
    }
    DrawSample();
    BKManager* root = bkManager();
    _sample = root && root->dataManager ? root->dataManager->GetPlayerSample() : std::string();
    // Applied after the stored name is read and only to the cached copy, so removing the forced
    // name brings the player's own sample back at the next run.
    if (root && BKManager::IsTestBuild() && !root->config().ABForcedSample.empty()) {
        _sample = ConvertSample(root->config().ABForcedSample);
    }
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) {
    auto it = _results.find(name);
    if (it == _results.end()) {
        // Answers can be kept by name because the sample does not change once cached.
        it = _results.emplace(name, GetPlayerSample() == ConvertSample(name)).first;
    }
    return it->second;
}

bool ABTestingManager::IsPlayerSampleContains(std::string_view text) {
    std::string sample = GetPlayerSample();
    // The dash is part of the test: without it, version 1 would also accept "11-blue".
    std::string prefix = std::to_string(version()) + "-";
    return sample.starts_with(prefix) && sample.find(text) != std::string::npos;
}

} // namespace lf
