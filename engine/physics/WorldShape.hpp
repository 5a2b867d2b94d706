#pragma once

#include <cmath>

#include "engine/core/Math.hpp"

namespace lf {

// A collider's shape placed in the world for one step: a box aligned to the world axes or a sphere.
// Plain value; colliders produce it, the world and the broad phase test it.
struct WorldShape {
    enum class Kind { Box, Sphere };

    Kind kind = Kind::Box;
    Vec3 center;
    Vec3 halfExtents; // boxes only
    float radius = 0; // spheres only

    static WorldShape box(Vec3 center, Vec3 halfExtents) { return {Kind::Box, center, halfExtents, 0}; }
    static WorldShape sphere(Vec3 center, float radius) { return {Kind::Sphere, center, {}, radius}; }

    Vec3 extents() const { return kind == Kind::Box ? halfExtents : Vec3{radius, radius, radius}; }
    // Corners of the world-aligned bounds.
    Vec3 boundsMin() const { return center - extents(); }
    Vec3 boundsMax() const { return center + extents(); }
    // False for shapes with non-finite values, which take part in nothing.
    bool isFinite() const {
        Vec3 e = extents();
        return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z) &&
               std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z);
    }
    // Touching surfaces count as overlapping.
    bool overlaps(const WorldShape& other) const;
};

} // namespace lf
