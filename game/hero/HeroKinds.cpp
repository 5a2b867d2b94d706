/*
 * Looks up hero kinds in one fixed table, by data name or attack tag, and reads the per-level
 * lists their setups need. The lookups scan the table in order and hand out references or pointers
 * into it, which stay valid while the program runs.
 */
#include "game/hero/HeroKinds.hpp"

#include "engine/platform/Log.hpp"
#include "engine/storage/DataEntry.hpp"
#include "game/hero/batman/BatmanKind.hpp"
#include "game/hero/eyebolt/EyeBoltKind.hpp"
#include "game/hero/hulk/HulkKind.hpp"

namespace lf {

namespace {

// One line per kind. The first is what a setup of an unknown kind falls back to.
const HeroKindEntry kKinds[] = {
    BatmanKind::entry(),
    HulkKind::entry(),
    EyeBoltKind::entry(),
};

} // namespace

std::span<const HeroKindEntry> HeroKinds::all() {
    return kKinds;
}

const HeroKindEntry* HeroKinds::named(std::string_view dataName) {
    for (const HeroKindEntry& entry : kKinds) {
        if (entry.kind.name() == dataName) {
            return &entry;
        }
    }
    return nullptr;
}

const HeroKindEntry& HeroKinds::of(HeroKind kind) {
    const HeroKindEntry* entry = named(kind.name());
    return entry ? *entry : kKinds[0];
}

// The first match wins. The thrower and the laser share the tag "Attack", so a laser hit finds the
// thrower's entry; both effects are damage 1.
const AttackEffect* HeroKinds::effectOf(std::string_view attackTag) {
    for (const HeroKindEntry& entry : kKinds) {
        if (attackTag == entry.attackTag) {
            return &entry.effect;
        }
    }
    return nullptr;
}

std::vector<float> HeroKinds::readLevels(const DataEntry& hero, const char* key,
                                         const std::vector<float>& fallback, float min, float max,
                                         const std::string& who, Log& log) {
    std::vector<float> list = hero.numbers(key, fallback, min, max, kLevels);
    if (list.size() >= kLevels) {
        return list;
    }
    log.error(hero.file() + ": " + who + " needs " + std::to_string(kLevels) + " entries in " + key);
    // A list of {5, 4} becomes {5, 4, 4, 4}. An empty one takes the fallback's last entry, so the
    // fallback must not be empty.
    float last = list.empty() ? fallback.back() : list.back();
    list.resize(kLevels, last);
    return list;
}

} // namespace lf
