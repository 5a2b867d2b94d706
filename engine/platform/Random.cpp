#include "engine/platform/Random.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {

constexpr uint64_t kUnitSteps = uint64_t{1} << 24; // every step is exact in a float

template <typename T> bool popForced(std::deque<T>& queue, T& out) {
    if (queue.empty()) {
        return false;
    }
    out = queue.front();
    queue.pop_front();
    return true;
}

} // namespace

uint64_t Random::below(uint64_t bound) {
    // Rejecting the short top slice keeps every result equally likely.
    const uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const uint64_t r = engine_();
        if (r >= threshold) {
            return r % bound;
        }
    }
}

float Random::drawUnit() {
    return static_cast<float>(below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

int Random::range(int a, int b) {
    int forced = 0;
    if (popForced(forcedInts_, forced)) {
        return forced;
    }
    if (a == b) {
        return a;
    }
    const int64_t low = a < b ? a : int64_t{b} + 1;
    const int64_t high = a < b ? int64_t{b} - 1 : a;
    const auto span = static_cast<uint64_t>(high - low) + 1;
    return static_cast<int>(low + static_cast<int64_t>(below(span)));
}

float Random::range(float a, float b) {
    float forced = 0;
    if (popForced(forcedFloats_, forced)) {
        return forced;
    }
    // std::lerp is exact at both ends, so a and b themselves can come out.
    const float x = std::lerp(a, b, drawUnit());
    return std::clamp(x, std::min(a, b), std::max(a, b));
}

float Random::value() {
    return range(0.0f, 1.0f);
}

Vec3 Random::onUnitSphere() {
    // Uniform height plus uniform angle covers the sphere evenly (Archimedes' hat-box).
    const float z = std::lerp(-1.0f, 1.0f, drawUnit());
    const float angle = 2.0f * kPi * drawUnit();
    const float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3{radius * std::cos(angle), radius * std::sin(angle), z}.normalized();
}

} // namespace lf
