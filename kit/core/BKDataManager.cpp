/*
 * Keeps the kit's counters, sample, language and milestone flags in the engine's preference store
 * and caches none of them in the object, so each read goes back to the store. Raising an ad
 * counter writes the new value, reads it back and looks it up in that counter's milestone list. A
 * match is sent through the root's MMP dispatcher and then recorded under its own key, so that a
 * later launch does not send it again.
 */
#include "kit/core/BKDataManager.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.hpp"
#include "engine/storage/StoredCount.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/core/MmpManager.hpp"

namespace lf {

ADataManager BKDataManager::data() const {
    return ADataManager(engine().prefs());
}

void BKDataManager::onCreate() {
    registerIn(&BKManager::dataManager);
    // Written only when the key is absent, so later launches keep the first time and
    // GetDiffTimestamp keeps measuring from it.
    if (!data().HasKey(kTimestamp)) {
        data().SetInt(kTimestamp, static_cast<int32_t>(GetTimestamp()));
    }
}

void BKDataManager::onDestroy() {
    // The base hook runs first, while the root still points at this manager; only then is the
    // reference cleared.
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::dataManager);
}

// Counts read back from the store are held in range, so a damaged or hand-edited value neither
// goes negative nor overflows when raised.
int32_t BKDataManager::count(std::string_view name) const {
    return std::clamp(data().GetInt(name, 0), 0, StoredCount::kMax);
}

void BKDataManager::raise(std::string_view name) {
    data().SetInt(name, StoredCount::add(count(name), 1));
}

int32_t BKDataManager::GetPlayerLaunchCount() const {
    return count(kLaunchCount);
}

// Stored as given; the range is applied on reading, so a stored -3 reads back as 0.
void BKDataManager::SetPlayerLaunchCount(int32_t count) {
    data().SetInt(kLaunchCount, count);
}

void BKDataManager::IncrementPlayerLaunchCount() {
    raise(kLaunchCount);
}

int32_t BKDataManager::GetPlayerGameCount() const {
    return count(kGameCount);
}

void BKDataManager::SetPlayerGameCount(int32_t count) {
    data().SetInt(kGameCount, count);
}

void BKDataManager::IncrementPlayerGameCount() {
    raise(kGameCount);
}

std::string BKDataManager::GetPlayerSample() const {
    return data().GetString(kSample, "");
}

void BKDataManager::SetPlayerSample(std::string sample) {
    data().SetString(kSample, std::move(sample));
}

bool BKDataManager::HasPlayerSample() const {
    return data().HasKey(kSample);
}

void BKDataManager::DeletePlayerSample() {
    data().DeleteKey(kSample);
}

std::string BKDataManager::GetLanguage() const {
    return data().GetString(kLanguage, std::string(kDefaultLanguage));
}

void BKDataManager::SetLanguage(std::string code) {
    data().SetString(kLanguage, std::move(code));
}

bool BKDataManager::HasLanguage() const {
    return data().HasKey(kLanguage);
}

int32_t BKDataManager::GetInterstitialsNb() const {
    return count(kInterstitials);
}

void BKDataManager::IncrementInterstitialsNb() {
    // Raise before reading: the milestone is compared with the count that includes this ad, so the
    // tenth one gives 10 and matches the first entry.
    raise(kInterstitials);
    int32_t n = GetInterstitialsNb();
    CheckMilestone(n, interstitialMilestones, "_interstitials_watched");
}

int32_t BKDataManager::GetRewardedsNb() const {
    return count(kRewardeds);
}

void BKDataManager::IncrementRewardedsNb() {
    raise(kRewardeds);
    int32_t n = GetRewardedsNb();
    CheckMilestone(n, rewardedMilestones, "_rewardeds_watched");
}

// No counter is kept here; the level number itself is the milestone value, so winning level 7 can
// send "7_level_reached" while level 8 matches no entry.
void BKDataManager::IncrementLevelPlayed(int32_t level, bool win) {
    if (win) {
        CheckMilestone(level, levelMilestones, "_level_reached");
    }
}

bool BKDataManager::IsMmpEventSent(std::string_view eventName) const {
    return data().GetBool(std::string(kMmpEventPrefix) + std::string(eventName), false);
}

void BKDataManager::SetMmpEventSent(std::string_view eventName, bool sent) {
    data().SetBool(std::string(kMmpEventPrefix) + std::string(eventName), sent);
}

// Matches on equality, not on passing a bound: with the interstitial list, 10 gives
// "10_interstitials_watched", remembered under "MMP_EVENT_10_interstitials_watched", and 11 gives
// nothing. Changing a suffix changes the stored key too, so milestones already sent would count as
// unsent.
void BKDataManager::CheckMilestone(int32_t value, const std::vector<int32_t>& list, std::string_view suffix) {
    const std::string eventName = std::to_string(value) + std::string(suffix);
    for (int32_t entry : list) {
        if (entry != value || IsMmpEventSent(eventName)) {
            continue;
        }
        if (BKManager* root = bkManager(); root && root->mmpManager) {
            root->mmpManager->SendEvent(eventName);
        }
        SetMmpEventSent(eventName, true);
        return;
    }
}

int64_t BKDataManager::GetTimestamp() const {
    return engine().calendar().unixSeconds();
}

int64_t BKDataManager::GetDiffTimestamp() const {
    return GetTimestamp() - data().GetInt(kTimestamp, 0);
}

} // namespace lf
