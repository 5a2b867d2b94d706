/*
 * Turns the stage's hero line and the upgrade levels into a snapshot for display, changing
 * neither. The two levels are settled first, because the offers and the rows derive from them;
 * each registered kind then gets a row, filled by scanning the whole line.
 */
#include "game/hero/RosterSheet.hpp"

#include <algorithm>

#include "game/flow/StageEconomy.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/hero/HeroKinds.hpp"

namespace lf {

namespace {

float attackSeconds(const HeroSetup& setup, int32_t level) {
    return HeroAttackManager::entryForLevel(setup.attackDelayByLevel, level, setup.timetoAttack);
}

} // namespace

RosterSheet RosterSheet::read(const std::vector<HeroSetup>& line, const StageEconomy& economy) {
    RosterSheet sheet;
    // An empty line gives -1, so no hero is on offer and the loop over the line does not run. The
    // clamp below needs a hero in the line, since its upper bound would otherwise be under 0.
    int last = static_cast<int>(line.size()) - 1;
    // The HEROES level counts unlocked heroes after the first, as the roster does on the field.
    sheet.onField = line.empty() ? 0 : std::clamp(economy.level(UpgradeTrack::NewHero), 0, last) + 1;
    sheet.attackLevel = std::clamp(economy.level(UpgradeTrack::AttackSpeed), 0, kTopAttackLevel);

    if (auto price = economy.nextPrice(UpgradeTrack::AttackSpeed);
        price && sheet.attackLevel < kTopAttackLevel) {
        sheet.nextSpeed = NextSpeed{sheet.attackLevel + 1, *price};
    }
    // With 4 heroes and level 2, onField is 3, so line[3] is next; at level 3 it is 4, past last,
    // and nothing is offered.
    if (auto price = economy.nextPrice(UpgradeTrack::NewHero); price && sheet.onField <= last) {
        const HeroSetup& next = line[static_cast<size_t>(sheet.onField)];
        sheet.nextHero = NextHero{next.name, next.kind, *price};
    }

    for (const HeroKindEntry& entry : HeroKinds::all()) {
        KindRow row;
        row.kind = entry.kind;
        HeroSetup looks;
        const HeroSetup* first = nullptr;
        for (int i = 0; i <= last; ++i) {
            const HeroSetup& hero = line[static_cast<size_t>(i)];
            if (hero.kind != entry.kind) {
                continue;
            }
            // The first hero of the kind stands for the row: its colours and delays are shown even
            // if later ones differ.
            first = first ? first : &hero;
            ++row.inLine;
            row.onField += i < sheet.onField ? 1 : 0;
        }
        const HeroSetup& shown = first ? *first : looks;
        row.body = shown.body;
        row.head = shown.head;
        row.attack = shown.attack;
        if (first) {
            row.attackSeconds = attackSeconds(*first, sheet.attackLevel);
            if (sheet.nextSpeed) {
                row.nextAttackSeconds = attackSeconds(*first, sheet.nextSpeed->level);
            }
        }
        sheet.kinds.push_back(row);
    }
    return sheet;
}

} // namespace lf
