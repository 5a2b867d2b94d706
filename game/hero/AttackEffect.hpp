#pragma once

#include <cstdint>

namespace lf {

// What a hero's attack does to an enemy it touches. Each kind's attack collider carries a tag
// ("Attack", "SmashAttack"); the hero kinds map each tag to one effect, which the enemy applies.
struct AttackEffect {
    int32_t damage = 1;
    // The enemy stands still this long (seconds of boosted time) after the touch; 0 for no hold.
    float freezeSeconds = 0;
    // A kill shows the heavy kill popup ("Brain-2") and plays no death sound of its own.
    bool crushing = false;
};

} // namespace lf
