#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// Base of every hero: the attack cycle shared by the three hero kinds.
class HeroAttackManager : public Component {
public:
    // Shows the attack-speed upgrade on this hero.
    virtual void PlayHeroAttackUpgradeParticle() {}
};

} // namespace lf
