/*
 * Holds the rank arithmetic and the stored progress behind the rank screen and the board. load or
 * peek brings the stored rank onto the ladder and fills lastRewardedRank, on which the claimable
 * test depends; target turns a run's change into a new rank. Paying a gift takes recordGift,
 * dueReward and advanceRewards in that order, since the first starts the rotation the other two
 * read.
 */
#include "game/rank/RankLadder.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Math.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/storage/StoredCount.hpp"
#include "game/flow/PrefKeys.hpp"

namespace lf {

namespace {

// A seeded draw picks by position, so reordering or resizing the list gives ranks other names.
// kNameCount must match the entries: a surplus slot would be null and cannot become a string.
constexpr std::array<const char*, RankLadder::kNameCount> kNames = {
    "Liam",     "Noah",    "Oliver",  "Ethan",    "William", "Elijah",   "James",     "Benjamin",  "Lucas",
    "Mason",    "Olivia",  "Emma",    "Ava",      "Sophia",  "Isabella", "Charlotte", "Amelia",    "Mia",
    "Harper",   "Evelyn",  "Joy",     "Dusti",    "Mayme",   "Dalia",    "Jesse",     "Marcia",    "Hana",
    "Forest",   "Rex",     "Evelyn",  "Kali",     "Onita",   "Sharla",   "Lisha",     "Luciano",   "Latrisha",
    "Johnna",   "Kate",    "Tammi",   "Simona",   "Rocky",   "Maria",    "Christa",   "Ashlee",    "Syble",
    "Lakia",    "Alma",    "Marilyn", "Daphne",   "Mirella", "Lai",      "Melonie",   "Rose",      "Yvette",
    "Meredith", "Rosalee", "Mirna",   "Lashunda", "Antony",  "Otha",     "Florencia", "Augustine", "Sabrina",
    "Kathey",   "Sona",    "Lajuana"};

// The rotation's counter: 2 pays the character, anything else coins; it runs 1, 2, 3, 1, ...
constexpr int32_t kCharacterTurn = 2;
constexpr int32_t kLastTurn = 3;

} // namespace

bool RankLadder::isGiftRank(int32_t rank) const {
    return giftInterval > 0 && rank % giftInterval == 0;
}

bool RankLadder::giftAboveRival(int32_t rank) const {
    return giftedLeaderboard && isGiftRank(rank) && rank <= kGiftRowAboveLimit;
}

bool RankLadder::giftBelowRival(int32_t rank) const {
    // With interval 200, rank 20000 gets a gift row here but not from giftAboveRival, whose limit
    // is 19999.
    return giftedLeaderboard && rank <= kGiftRowBelowLimit && isGiftRank(rank);
}

bool RankLadder::giftBesidePlayer(int32_t playerRank) const {
    return giftedLeaderboard && playerRank <= kGiftRowAboveLimit && isGiftRank(playerRank);
}

bool RankLadder::unclaimed(int32_t giftRank, bool abovePlayer) const {
    // Strictly less: after a reward at 19600 that gift is taken and 19400 is still open.
    return abovePlayer && giftRank < lastRewardedRank;
}

int32_t RankLadder::target(int32_t rank, int32_t change) {
    // Widened before the sign flips, so even the smallest int can be negated. From 150 a win of
    // 160 stops at 1; from 19700 a change of -120 leads to 19820.
    return StoredCount::add(rank, -int64_t{change}, kTopRank, kLowestRank);
}

int32_t RankLadder::counted(int32_t from, int32_t to, float seconds) {
    // In double: a float cannot hold every rank, and one rounded past the 32-bit range does not convert.
    double f = clamp01(seconds / kCountSeconds);
    // From 20000 to 19850 after 2.5 seconds is a quarter of the way, 19962.5, cut to 19962.
    return static_cast<int32_t>(from + (static_cast<double>(to) - from) * f);
}

int32_t RankLadder::drawWinChange(Random& random) {
    return random.range(100, 160);
}

int32_t RankLadder::drawLossChange(Random& random) {
    return random.range(-100, -160);
}

std::string RankLadder::drawName(Random& random) {
    return kNames[random.range(0, kNameCount)];
}

int RankLadder::drawFlag(Random& random, int flags) {
    return flags > 0 ? random.range(0, flags) : -1;
}

int32_t RankLadder::load(PrefsStore& prefs, int32_t newPlayerRank) {
    if (!prefs.hasKey(PrefKeys::PlayerRank)) {
        prefs.setInt(PrefKeys::PlayerRank, newPlayerRank);
    }
    // A stored rank outside the ladder is brought onto it, for good.
    int32_t rank = std::clamp(prefs.getInt(PrefKeys::PlayerRank), kTopRank, kLowestRank);
    prefs.setInt(PrefKeys::PlayerRank, rank);
    // Starts from the corrected rank, so with interval 200 a new player at 20000 has 19800 as the
    // first gift to claim.
    if (!prefs.hasKey(PrefKeys::lastRewardedRank)) {
        prefs.setInt(PrefKeys::lastRewardedRank, rank);
    }
    lastRewardedRank = std::clamp(prefs.getInt(PrefKeys::lastRewardedRank), kTopRank, kLowestRank);
    prefs.setInt(PrefKeys::lastRewardedRank, lastRewardedRank);
    return rank;
}

int32_t RankLadder::peek(const PrefsStore& prefs, int32_t newPlayerRank) {
    int32_t stored = prefs.hasKey(PrefKeys::PlayerRank) ? prefs.getInt(PrefKeys::PlayerRank) : newPlayerRank;
    int32_t rank = std::clamp(stored, kTopRank, kLowestRank);
    lastRewardedRank =
        std::clamp(prefs.hasKey(PrefKeys::lastRewardedRank) ? prefs.getInt(PrefKeys::lastRewardedRank) : rank,
                   kTopRank, kLowestRank);
    return rank;
}

void RankLadder::storeRank(PrefsStore& prefs, int32_t rank) {
    prefs.setInt(PrefKeys::PlayerRank, rank);
}

void RankLadder::recordGift(PrefsStore& prefs, int32_t rank) {
    if (!prefs.hasKey(PrefKeys::PlayerRankReward)) {
        prefs.setInt(PrefKeys::PlayerRankReward, 1);
    }
    // The rank screen passes the player's new rank, not the gift's: passing gift 19600 and
    // stopping at 19580 stores 19580, so with interval 200 the next gift is 19400.
    prefs.setInt(PrefKeys::lastRewardedRank, rank);
}

RankLadder::Reward RankLadder::dueReward(const PrefsStore& prefs) {
    return prefs.getInt(PrefKeys::PlayerRankReward) == kCharacterTurn ? Reward::Character : Reward::Coins;
}

void RankLadder::advanceRewards(PrefsStore& prefs) {
    int32_t counter = prefs.getInt(PrefKeys::PlayerRankReward);
    // A counter beyond the last turn also restarts at 1, so an oversized stored value falls back
    // into the rotation.
    prefs.setInt(PrefKeys::PlayerRankReward, counter >= kLastTurn ? 1 : counter + 1);
}

} // namespace lf
