/*
 * Shared key texts for the preference store, kept in one place so that readers and writers agree;
 * changing a text orphans the value already stored under it.
 */
#pragma once

namespace lf {

// Every preference key the game itself reads or writes. Exact, case-sensitive texts.
struct PrefKeys {
    static constexpr const char* sceneNumber = "sceneNumber";
    static constexpr const char* stageNumber = "stageNumber";
    // 1 makes the next run begin with fresh values; StageRun::Begin then writes 0, so later
    // launches resume.
    static constexpr const char* ResetData = "ResetData";
    // Its absence makes SaveSystem discard the run file, unless the store was damaged.
    static constexpr const char* inD = "inD";
    static constexpr const char* TutorialStep = "TutorialStep";
    static constexpr const char* sound = "sound";
    static constexpr const char* music = "music";
    static constexpr const char* vibration = "vibration";
    static constexpr const char* volume = "volume";
    static constexpr const char* coinCount = "coinCount";
    static constexpr const char* PlayerRank = "PlayerRank";
    static constexpr const char* lastRewardedRank = "lastRewardedRank";
    static constexpr const char* PlayerRankReward = "PlayerRankReward";
    static constexpr const char* AiFaceNumber = "AiFaceNumber";
    static constexpr const char* AiName = "AiName";
    static constexpr const char* OpponentRank = "OpponentRank";
};

} // namespace lf
