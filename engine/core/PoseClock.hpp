#pragma once

#include <cstdint>

namespace lf {

// Counts changes to the scene's poses. Every transform change takes the next tick as its stamp,
// so anything derived from poses (a collider's world shape, a query index) knows it is still good
// while nothing on its chain carries a stamp later than the tick it was made at.
class PoseClock {
public:
    uint64_t now() const { return now_; }
    uint64_t tick() { return ++now_; }

private:
    uint64_t now_ = 0;
};

} // namespace lf
