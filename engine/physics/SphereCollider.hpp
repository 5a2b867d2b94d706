#pragma once

#include "engine/physics/Collider.hpp"

namespace lf {

// A sphere in the object's local space; its world radius grows with the largest scale axis.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vec3 center, float radius) : center(center), radius(radius) {}

    Vec3 center;
    float radius = 0.5f;

    WorldShape worldShape() const override;
};

} // namespace lf
