#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/hero/HeroKind.hpp"
#include "game/hero/HeroSetup.hpp"

namespace lf {

class StageEconomy;

// What the HEROES page shows, read from the stage's hero line and its run economy: one row per
// registered hero kind (its looks, how many of its heroes stand on the field, its attack pace now
// and after the next SPEED purchase), the shared attack level, and what the next HEROES and SPEED
// purchases bring.
struct RosterSheet {
    struct KindRow {
        HeroKind kind = HeroKind::Thrower;
        Color body;
        Color head;
        Color attack;
        int inLine = 0;                         // heroes of this kind in the stage's line
        int onField = 0;                        // of those, already unlocked
        std::optional<float> attackSeconds;     // none when the stage has no hero of the kind
        std::optional<float> nextAttackSeconds; // after the next SPEED purchase, when there is one
    };
    struct NextHero {
        std::string name;
        HeroKind kind = HeroKind::Thrower;
        int32_t price = 0;
    };
    struct NextSpeed {
        int32_t level = 0; // the attack level it leads to, counted from 0
        int32_t price = 0;
    };

    std::vector<KindRow> kinds;
    int32_t attackLevel = 0; // counted from 0; the page shows it from 1
    int onField = 0;
    std::optional<NextHero> nextHero;   // none once every hero of the line is on the field
    std::optional<NextSpeed> nextSpeed; // none at the top attack level

    static constexpr int32_t kTopAttackLevel = HeroAttackManager::kTopAttackLevel;

    static RosterSheet read(const std::vector<HeroSetup>& line, const StageEconomy& economy);
};

} // namespace lf
