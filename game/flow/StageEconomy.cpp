/*
 * Changes the run values and tells the listeners after each change. Purchases look up the price at
 * the current level, take the coins through earn and then store the new level, so a purchase with
 * a price announces twice. Sums are clamped, so a count stops at its limit instead of wrapping.
 */
#include "game/flow/StageEconomy.hpp"

#include <algorithm>
#include <limits>

namespace lf {

namespace {
// The track's level in the run values, for a const or a mutable record alike.
template <class Values> auto& levelIn(Values& data, UpgradeTrack track) {
    switch (track) {
    case UpgradeTrack::EnemyLevel:
        return data.int_CurrentEnemyLevel;
    case UpgradeTrack::AttackSpeed:
        return data.int_CurrentUpgradeAllAttacksLevel;
    case UpgradeTrack::NewHero:
        // Leaves the switch for the return below, which also gives the function a result on every
        // path.
        break;
    }
    return data.int_CurrentAddHeroesLevel;
}

int32_t clampedSum(int32_t a, int32_t b, int32_t low) {
    // Added in 64 bits, since the 32-bit sum could overflow before the clamp sees it.
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, low, std::numeric_limits<int32_t>::max()));
}
} // namespace

int32_t& StageEconomy::levelField(UpgradeTrack track) {
    return levelIn(data_, track);
}

int32_t StageEconomy::level(UpgradeTrack track) const {
    return levelIn(data_, track);
}

std::optional<int32_t> StageEconomy::nextPrice(UpgradeTrack track) const {
    int32_t at = level(track);
    const auto& list = prices(track);
    // With three prices, level 2 still gets list[2], while level 3 gets none.
    if (at < 0 || at >= static_cast<int32_t>(list.size())) {
        return std::nullopt;
    }
    return list[at];
}

bool StageEconomy::canAfford(UpgradeTrack track) const {
    auto price = nextPrice(track);
    return price && coins() >= *price;
}

void StageEconomy::earn(int32_t count) {
    // Holding 5 coins, a count of -8 gives -3, which is stored as 0.
    data_.int_CoinCount = clampedSum(data_.int_CoinCount, count, 0);
    announce({Change::Kind::Coins});
}

void StageEconomy::buy(UpgradeTrack track, int32_t newLevel) {
    // The price must be read before the level moves, or the next level's price would be charged.
    if (auto price = nextPrice(track)) {
        earn(-*price);
    }
    levelField(track) = newLevel;
    announce({Change::Kind::Bought, track});
}

void StageEconomy::setLevel(UpgradeTrack track, int32_t newLevel) {
    levelField(track) = newLevel;
    announce({Change::Kind::LevelSet, track});
}

void StageEconomy::addPoints(int32_t value) {
    data_.int_currentPoints = clampedSum(data_.int_currentPoints, value, std::numeric_limits<int32_t>::min());
    announce({Change::Kind::Points});
}

void StageEconomy::reset() {
    data_ = DataHolder{kStartCoins, 0, 0, 0, 0};
    announce({Change::Kind::Reset});
}

void StageEconomy::announce(Change change) const {
    for (const Listener& listener : listeners_) {
        listener(change);
    }
}

} // namespace lf
