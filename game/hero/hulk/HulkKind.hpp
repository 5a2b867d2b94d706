#pragma once

#include "game/hero/HeroKinds.hpp"

namespace lf {

// The smasher ("smasher" in the data files): its clips, its object and its per-level smash speed
// and jump time.
class HulkKind {
public:
    static HeroKindEntry entry();
};

} // namespace lf
