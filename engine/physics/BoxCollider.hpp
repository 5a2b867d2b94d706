#pragma once

#include "engine/physics/Collider.hpp"

namespace lf {

// A box in the object's local space. In the world it is tested as the axis-aligned box that holds
// it, after the object's scale and rotation.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : center(center), size(size) {}

    Vec3 center;
    Vec3 size = Vec3::one();

    WorldShape worldShape() const override;
};

} // namespace lf
