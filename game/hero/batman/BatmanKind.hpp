#pragma once

#include "game/hero/HeroKinds.hpp"

namespace lf {

// The thrower ("thrower" in the data files): its clips and its object, a hand and a flying blade.
class BatmanKind {
public:
    static HeroKindEntry entry();
};

} // namespace lf
