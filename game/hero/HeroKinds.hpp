#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Template.hpp"
#include "game/hero/AttackEffect.hpp"
#include "game/hero/HeroSetup.hpp"

namespace lf {

class DataEntry;
class Log;

// What the game knows of one hero kind: its name in the data files, how it reads the values only
// it has, how it builds a hero object (handler, animator, clips, attack object) from a setup, and
// what its attack does: the tag of its attack collider and the effect an enemy touched by it takes.
struct HeroKindEntry {
    HeroKind kind;
    // Reads the kind's own per-level values of one hero (its shared values merged in).
    void (*readValues)(const DataEntry& hero, HeroSetup& setup, Log& log);
    // The hero's object; `sound` is the clip its setup names.
    Template (*build)(const HeroSetup& setup, const ClipRef& sound);
    const char* attackTag;
    AttackEffect effect;
};

// The registry of hero kinds: one entry per kind, each defined in its own folder under game/hero/.
class HeroKinds {
public:
    // Every per-level list is read at attack levels 0 to 3.
    static constexpr size_t kLevels = 4;

    static std::span<const HeroKindEntry> all();
    static const HeroKindEntry* named(std::string_view dataName);
    static const HeroKindEntry& of(HeroKind kind);
    // The effect of an attack collider with this tag; none for a tag no kind's attack carries.
    static const AttackEffect* effectOf(std::string_view attackTag);

    // Reads a per-level list of kLevels numbers; a short one is padded with its last entry (or the
    // built-in one) and reported.
    static std::vector<float> readLevels(const DataEntry& hero, const char* key,
                                         const std::vector<float>& fallback, float min, float max,
                                         const std::string& who, Log& log);
};

} // namespace lf
