/*
 * Holds the fixed table of house creatives and finds one by id.
 */
#include "kit/ads/HouseCreative.hpp"

#include <array>

namespace lf {

namespace {

// Static storage, so pointers and references to an entry stay valid for the whole run. The first
// entry doubles as the fallback of byId, so reordering changes what an unknown id shows.
constexpr std::array<HouseCreative, 4> kCreatives{{
    {"house-lantern-harbor",
     "LANTERN HARBOR",
     "Guide the boats home before the fog!",
     {0.08f, 0.2f, 0.36f, 1},
     {0.98f, 0.75f, 0.25f, 1}},
    {"house-ember-kitchen",
     "EMBER KITCHEN",
     "Cook, serve, repeat. How fast are you?",
     {0.42f, 0.12f, 0.1f, 1},
     {1, 0.55f, 0.2f, 1}},
    {"house-moss-garden",
     "MOSS GARDEN",
     "Grow a tiny world, one tap at a time.",
     {0.12f, 0.32f, 0.16f, 1},
     {0.6f, 0.95f, 0.45f, 1}},
    {"house-star-post",
     "STAR POST",
     "Deliver letters across the night sky.",
     {0.16f, 0.1f, 0.34f, 1},
     {0.75f, 0.65f, 1, 1}},
}};

} // namespace

std::span<const HouseCreative> HouseCreative::all() {
    return kCreatives;
}

// Compares the characters, not the pointers, and takes the first match, so ids must stay unique.
const HouseCreative& HouseCreative::byId(const std::string& id) {
    for (const HouseCreative& c : kCreatives) {
        if (id == c.id) {
            return c;
        }
    }
    return kCreatives.front();
}

} // namespace lf
