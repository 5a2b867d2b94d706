#pragma once

#include <cstdint>
#include <string>

namespace lf {

class PrefsStore;
class Random;

// The rank ladder apart from its rows on screen: which ranks have gift rows and whether they are
// still to be claimed, where a run's change leads, how the shown rank counts towards it, the draws
// of a run's change and of a rival's name and flag, and the stored values (the player's rank, the
// last rewarded rank and the reward rotation, coins, character, coins). A value made from the rank
// screen's settings whenever it is needed; the stored values live in the preference store.
class RankLadder {
public:
    enum class Reward { Coins, Character };

    // Nobody stands above first place: rivals and the player never go past it.
    static constexpr int32_t kTopRank = 1;
    // Nor below the last rank a stored count can hold (StoredCount::kMax).
    static constexpr int32_t kLowestRank = 2'147'483'646;
    // The rank of a player who has never finished a run.
    static constexpr int32_t kNewPlayerRank = 20000;
    // Gift rows stand above the player only up to this rank, and below it up to the next one.
    static constexpr int32_t kGiftRowAboveLimit = 19999;
    static constexpr int32_t kGiftRowBelowLimit = 20000;
    // A full count from the old rank to the new one takes this long.
    static constexpr float kCountSeconds = 10;
    static constexpr int kNameCount = 66;

    bool giftedLeaderboard = false;
    int32_t giftInterval = 200; // gift ranks are its multiples; none when it is not positive
    int32_t lastRewardedRank = 19700;

    bool isGiftRank(int32_t rank) const;
    // A gift row beside the rival row of `rank`, for a rival above the player and one below it.
    bool giftAboveRival(int32_t rank) const;
    bool giftBelowRival(int32_t rank) const;
    // A gift row right below the player's own slot at the start of a visit.
    bool giftBesidePlayer(int32_t playerRank) const;
    // Gift rows above the player can still be claimed when their rank is below the last rewarded one.
    bool unclaimed(int32_t giftRank, bool abovePlayer) const;

    // Where a change leads from `rank`: 0 or more is a win that climbs by it, never past first place;
    // a loss drops by it.
    static int32_t target(int32_t rank, int32_t change);
    // The rank shown `seconds` into a count from `from` to `to`.
    static int32_t counted(int32_t from, int32_t to, float seconds);

    // A won run climbs 100 to 159 places, a lost one drops as many.
    static int32_t drawWinChange(Random& random);
    static int32_t drawLossChange(Random& random);
    static std::string drawName(Random& random);
    // The seed of a rival's own draws (name, then flag) for rows that must not take from the game's
    // one stream: the same rank always gets the same rival.
    static uint64_t rivalSeed(int32_t rank) { return static_cast<uint64_t>(rank) * 2654435761u; }
    // Index of a flag among `flags`; none (-1) without flags.
    static int drawFlag(Random& random, int flags);

    // Reads the stored rank and last rewarded rank, storing `newPlayerRank` and the rank first when
    // they are missing; returns the player's rank (never above first place).
    int32_t load(PrefsStore& prefs, int32_t newPlayerRank);
    // What load would read, storing nothing: the rank and, into lastRewardedRank, the last rewarded one.
    int32_t peek(const PrefsStore& prefs, int32_t newPlayerRank);
    static void storeRank(PrefsStore& prefs, int32_t rank);
    // A gift is paid at `rank`: the rotation starts when it is missing and the rank is stored.
    static void recordGift(PrefsStore& prefs, int32_t rank);
    // The reward of the gift being paid, by the stored rotation.
    static Reward dueReward(const PrefsStore& prefs);
    // Moves the rotation past the reward just paid.
    static void advanceRewards(PrefsStore& prefs);
};

} // namespace lf
