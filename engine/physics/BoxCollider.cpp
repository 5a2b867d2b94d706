/*
 * Computes the world-space, axis-aligned bounds of a scaled and rotated box.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/core/Transform.hpp"

namespace lf {

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = scale(t.lossyScale(), size_) * 0.5f;
    Quat q = t.rotation();
    Vec3 ax = q * Vec3{s.x, 0, 0};
    Vec3 ay = q * Vec3{0, s.y, 0};
    Vec3 az = q * Vec3{0, 0, s.z};
    // Summing absolute components reaches the farthest corner: a cube of size 2 turned 45 degrees
    // about y gets 0.707 + 0.707 = 1.414 along x.
    Vec3 half{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
              std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
              std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return WorldShape::box(t.transformPoint(center_), half);
}

} // namespace lf
