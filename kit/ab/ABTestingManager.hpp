#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Random.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

// The player's A/B sample: drawn once, at the first question, uniformly among "control" and the
// configured samples (all named with the configuration's version, "1-blue"), stored for good and
// kept for the app run. A test build may force a sample without touching the stored one.
class ABTestingManager : public BaseManager {
public:
    ABTestingManager();

    // The full sample name, or "" when the player has none.
    std::string GetPlayerSample();
    // The player's sample is that sample of the current version.
    bool IsPlayerSample(const std::string& name);
    // The player's sample is of the current version and its full name contains the text.
    bool IsPlayerSampleContains(std::string_view text);
    // Version + "-" + the trimmed name; only the trimmed name when allVersion is true.
    std::string ConvertSample(std::string_view name, bool allVersion = false) const;
    // "control" then the configured samples, full names; empty when none are configured.
    std::vector<std::string> SampleList() const;

    // The draw's own source: the game's seed is the same for every player. Tests force values here.
    Random& random() { return random_; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void DrawSample();
    uint32_t version() const;

    std::map<std::string, bool, std::less<>> _results;
    std::optional<std::string> _sample;
    Random random_;
};

} // namespace lf
