#pragma once

namespace lf {

// Smooth 2-D gradient noise for procedural wobble and terrain. Pure and deterministic: the permutation
// table is fixed, so the same point gives the same value on every run and platform. Repeats every 256
// units on each axis.
class Noise {
public:
    // In 0..1, continuous, exactly 0.5 on integer lattice points; non-finite input gives 0.5.
    static float perlin(float x, float y);
};

} // namespace lf
