#pragma once

namespace lf {

// A tester's override of a configured switch.
enum class BooleanOverride { NoOverride = 0, True = 1, False = 2 };

} // namespace lf
