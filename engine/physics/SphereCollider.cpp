/*
 * Places the sphere in the world; radius 0.5 under scale (1, -3, 2) becomes 1.5, mirrored axes
 * counting by size.
 */
#include "engine/physics/SphereCollider.hpp"

#include "engine/core/Transform.hpp"

namespace lf {

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return WorldShape::sphere(t.transformPoint(center_), std::fabs(radius_) * largest);
}

} // namespace lf
