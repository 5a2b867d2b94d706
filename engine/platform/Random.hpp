#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/core/Math.hpp"

namespace lf {

// The game's one seeded source of chance. The same seed replays the same sequence with any standard
// library: the generator is fully defined and the mapping from raw bits to ranges is our own. Tests can
// queue forced results that are handed out before anything is drawn.
class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    // Restarts the sequence; forced values still queued are kept.
    void reseed(uint64_t seed) { engine_.seed(seed); }

    // a <= x < b; when a > b, b < x <= a; a when a == b.
    int range(int a, int b);
    // Both ends included, in either order.
    float range(float a, float b);
    // 0 <= x <= 1.
    float value();
    // Uniform direction of length 1. Never takes forced values.
    Vec3 onUnitSphere();

    // Queued results for the next int/float draws, returned as given (even outside the asked range).
    // They do not advance the generator: once used up, the sequence goes on as if they never were.
    void forceInts(const std::vector<int>& values) {
        forcedInts_.insert(forcedInts_.end(), values.begin(), values.end());
    }
    void forceFloats(const std::vector<float>& values) {
        forcedFloats_.insert(forcedFloats_.end(), values.begin(), values.end());
    }

private:
    uint64_t below(uint64_t bound);
    float drawUnit();

    std::mt19937_64 engine_;
    std::deque<int> forcedInts_;
    std::deque<float> forcedFloats_;
};

} // namespace lf
