#pragma once

#include "game/hero/HeroKinds.hpp"

namespace lf {

// The laser hero ("laser" in the data files): its clips, its object with the eye beam, and its
// per-level clip speed.
class EyeBoltKind {
public:
    static HeroKindEntry entry();
};

} // namespace lf
