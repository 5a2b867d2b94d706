#pragma once

#include <cstddef>

namespace lf::bench {

// Heap allocations made by this program so far (every operator new).
size_t allocations();

} // namespace lf::bench
