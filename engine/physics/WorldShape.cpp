/*
 * Tests two placed shapes for overlap, picking the test by their kinds; mixed pairs are reordered
 * so the box comes first.
 */
#include "engine/physics/WorldShape.hpp"

namespace lf {

namespace {

bool boxesOverlap(const WorldShape& a, const WorldShape& b) {
    Vec3 d = a.center - b.center;
    Vec3 r = a.halfExtents + b.halfExtents;
    // Boxes overlap only if they do on all three axes. Half extents 1 and 2 reach across a center
    // distance of 3.
    return std::fabs(d.x) <= r.x && std::fabs(d.y) <= r.y && std::fabs(d.z) <= r.z;
}

bool spheresOverlap(const WorldShape& a, const WorldShape& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).lengthSquared() <= r * r;
}

bool boxOverlapsSphere(const WorldShape& box, const WorldShape& sphere) {
    Vec3 lo = box.boundsMin();
    Vec3 hi = box.boundsMax();
    Vec3 c = sphere.center;
    // The box point nearest the sphere's center; a center inside the box is its own nearest point,
    // giving distance 0. Clamping needs half extents that are not negative.
    Vec3 closest{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y), std::clamp(c.z, lo.z, hi.z)};
    return (closest - c).lengthSquared() <= sphere.radius * sphere.radius;
}

} // namespace

bool WorldShape::overlaps(const WorldShape& other) const {
    if (kind == Kind::Box && other.kind == Kind::Box) {
        return boxesOverlap(*this, other);
    }
    if (kind == Kind::Sphere && other.kind == Kind::Sphere) {
        return spheresOverlap(*this, other);
    }
    return kind == Kind::Box ? boxOverlapsSphere(*this, other) : boxOverlapsSphere(other, *this);
}

} // namespace lf
