/*
 * Computes gradient noise by hashing the four corners of the cell around a point and blending
 * their gradients. perlin() wraps the point into one period, splits it into cell index and offset,
 * looks the corners up in the permutation table, then interpolates along x and after that along y.
 * The table is a compile-time constant, so calls share no changing state.
 */
#include "engine/platform/Noise.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace lf {

namespace {

constexpr int kPeriod = 256;
constexpr std::size_t kDoubledPeriod = std::size_t{2} * kPeriod;

// Fisher-Yates over 0..255 driven by a fixed xorshift, done at compile time so the table is the
// same everywhere without carrying 256 literals around.
constexpr std::array<uint8_t, kDoubledPeriod> makePermutation() {
    std::array<uint8_t, kPeriod> p{};
    for (int i = 0; i < kPeriod; ++i) {
        p[i] = static_cast<uint8_t>(i);
    }
    // The seed must not be zero, or xorshift would yield zero for ever.
    uint32_t state = 0x9E3779B9u;
    for (int i = kPeriod - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int j = static_cast<int>(state % static_cast<uint32_t>(i + 1));
        const uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    // Stored twice over so that corner lookups need no second wrap: the largest index is 255 + 255
    // + 1 = 511.
    std::array<uint8_t, kDoubledPeriod> doubled{};
    for (int i = 0; i < 2 * kPeriod; ++i) {
        doubled[i] = p[i % kPeriod];
    }
    return doubled;
}

constexpr auto kPermutation = makePermutation();

// The slope is zero at 0 and 1, so neighbouring cells join without a crease; 0.5 stays 0.5.
float fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Eight gradients of length sqrt(2): the raw noise then spans about -1..1.
float gradient(int hash, float x, float y) {
    constexpr float kSqrt2 = 1.41421356f;
    switch (hash & 7) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return kSqrt2 * x;
    case 5:
        return -kSqrt2 * x;
    case 6:
        return kSqrt2 * y;
    default:
        return -kSqrt2 * y;
    }
}

// Folds a coordinate into [0, period) so the integer cell index never overflows.
float wrap(float v) {
    const float w = v - static_cast<float>(kPeriod) * std::floor(v / static_cast<float>(kPeriod));
    // A tiny negative v can round up to exactly 256 in the subtraction, which belongs to cell 0.
    return w >= static_cast<float>(kPeriod) ? 0.0f : w;
}

} // namespace

float Noise::perlin(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return 0.5f;
    }
    x = wrap(x);
    y = wrap(y);
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = static_cast<int>(fx) & (kPeriod - 1);
    const int yi = static_cast<int>(fy) & (kPeriod - 1);
    x -= fx;
    y -= fy;
    const float u = fade(x);
    const float v = fade(y);

    const auto& p = kPermutation;
    const int a = p[xi] + yi;
    const int b = p[xi + 1] + yi;
    const float bottom = std::lerp(gradient(p[a], x, y), gradient(p[b], x - 1, y), u);
    const float top = std::lerp(gradient(p[a + 1], x, y - 1), gradient(p[b + 1], x - 1, y - 1), u);
    const float n = std::lerp(bottom, top, v);
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

} // namespace lf
