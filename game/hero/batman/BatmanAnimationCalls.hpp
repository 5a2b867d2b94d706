#pragma once

#include "engine/core/Component.hpp"

namespace lf {

// Marks the thrower's animated model. It relays nothing: the throw clip plays on the hero's own
// object and reaches HeroBatmanHandler directly.
class BatmanAnimationCalls : public Component {};

} // namespace lf
