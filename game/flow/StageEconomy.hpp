#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/flow/DataHolder.hpp"

namespace lf {

// The three things coins buy in a stage.
enum class UpgradeTrack { EnemyLevel, AttackSpeed, NewHero };

// The arithmetic of a stage's run: the five run values (one DataHolder), the three price lists and
// the stage target. Coins are earned per hit and never go below 0; a purchase charges the price of
// the level being left (entry k of a list takes a track from level k to k + 1) and trusts its caller;
// points only add up. Knows no widget and no file: every change is announced to the listeners, which
// show it (the in-run UI) and save it. Lives as long as its stage scene.
class StageEconomy {
public:
    struct Change {
        enum class Kind {
            Coins,    // coins earned or taken, also by 0
            Bought,   // a track moved to a new level after its price was charged
            LevelSet, // a track moved to a level without charge (a restored run)
            Points,   // stage points added, also by 0
            Reset,    // the values of a new stage
        };
        Kind kind;
        UpgradeTrack track = UpgradeTrack::EnemyLevel; // for Bought and LevelSet
    };
    using Listener = std::function<void(const Change&)>;

    static constexpr int32_t kStartCoins = 3;
    static constexpr int32_t kDefaultPointsToClear = 5000;

    const DataHolder& data() const { return data_; }
    int32_t coins() const { return data_.int_CoinCount; }
    int32_t points() const { return data_.int_currentPoints; }
    int32_t level(UpgradeTrack track) const;
    std::vector<int32_t>& prices(UpgradeTrack track) { return prices_[index(track)]; }
    const std::vector<int32_t>& prices(UpgradeTrack track) const { return prices_[index(track)]; }
    // The price of the track's next level; none once its list is used up.
    std::optional<int32_t> nextPrice(UpgradeTrack track) const;
    bool canAfford(UpgradeTrack track) const;
    bool stageCleared() const { return points() >= pointsToClear; }

    // Adds coins, or takes them with a negative count, clamped to 0 and the 32-bit maximum.
    void earn(int32_t count);
    // Charges the price at the track's current level (nothing once the list is used up), then moves
    // the track to `newLevel`.
    void buy(UpgradeTrack track, int32_t newLevel);
    // Moves the track to `newLevel` without charging.
    void setLevel(UpgradeTrack track, int32_t newLevel);
    void addPoints(int32_t value);
    // 3 coins, all levels 0, no points.
    void reset();
    // Takes a saved run as it is; announces nothing (the one reading it shows what it needs).
    void restore(const DataHolder& saved) { data_ = saved; }

    // Listeners are called in the order added, after the change.
    void onChange(Listener listener) { listeners_.push_back(std::move(listener)); }

    // Mutable views of the values, for the in-run UI's fields of the same names.
    DataHolder& values() { return data_; }
    int32_t& levelField(UpgradeTrack track);

    int32_t pointsToClear = kDefaultPointsToClear;

private:
    static size_t index(UpgradeTrack track) { return static_cast<size_t>(track); }
    void announce(Change change) const;

    DataHolder data_{kStartCoins, 0, 0, 0, 0};
    std::array<std::vector<int32_t>, 3> prices_;
    std::vector<Listener> listeners_;
};

} // namespace lf
