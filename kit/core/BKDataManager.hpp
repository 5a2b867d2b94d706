#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/ADataManager.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

// The kit's persistent data: launch, game and ad counters, the A/B sample, the language, the
// first-launch time and the once-only attribution milestones, sent through the dispatcher when a
// counter reaches one of them. Writes the first-launch time when created on a store without it.
class BKDataManager : public BaseManager {
public:
    static constexpr std::string_view kLaunchCount = "BK_PLAYER_LAUNCH_COUNT";
    static constexpr std::string_view kGameCount = "BK_PLAYER_GAME_COUNT";
    static constexpr std::string_view kSample = "BK_PLAYER_SAMPLE";
    static constexpr std::string_view kLanguage = "LANGUAGE";
    static constexpr std::string_view kInterstitials = "INTERSTITIALS_NB";
    static constexpr std::string_view kRewardeds = "REWARDEDS_NB";
    static constexpr std::string_view kTimestamp = "TIMESTAMP";
    static constexpr std::string_view kMmpEventPrefix = "MMP_EVENT_";
    static constexpr std::string_view kAdvertisingId = "ADVERTISING_ID";
    static constexpr std::string_view kDefaultLanguage = "EN";

    const std::vector<int32_t> interstitialMilestones{10, 15, 20};
    const std::vector<int32_t> rewardedMilestones{2, 5, 7};
    const std::vector<int32_t> levelMilestones{3,  5,   7,   10,  15,  20,  25,  30, 40,
                                               50, 100, 150, 200, 250, 300, 400, 500};

    int32_t GetPlayerLaunchCount() const;
    void SetPlayerLaunchCount(int32_t count);
    void IncrementPlayerLaunchCount();
    int32_t GetPlayerGameCount() const;
    void SetPlayerGameCount(int32_t count);
    void IncrementPlayerGameCount();

    std::string GetPlayerSample() const;
    void SetPlayerSample(std::string sample);
    bool HasPlayerSample() const;
    void DeletePlayerSample();

    std::string GetLanguage() const;
    void SetLanguage(std::string code);
    bool HasLanguage() const;

    int32_t GetInterstitialsNb() const;
    void IncrementInterstitialsNb();
    int32_t GetRewardedsNb() const;
    void IncrementRewardedsNb();
    // A won level may reach a level milestone; a lost one sends nothing.
    void IncrementLevelPlayed(int32_t level, bool win);

    bool IsMmpEventSent(std::string_view eventName) const;
    void SetMmpEventSent(std::string_view eventName, bool sent);

    // Unix time now, whole seconds.
    int64_t GetTimestamp() const;
    // Seconds since the first launch (an absent first launch counts as 0).
    int64_t GetDiffTimestamp() const;

    // The store under the kit's versioned keys.
    ADataManager data() const;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    int32_t count(std::string_view name) const;
    void raise(std::string_view name);
    void CheckMilestone(int32_t value, const std::vector<int32_t>& list, std::string_view suffix);
};

} // namespace lf
