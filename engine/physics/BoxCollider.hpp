#pragma once

#include "engine/physics/Collider.hpp"

namespace lf {

// A box in the object's local space. In the world it is tested as the axis-aligned box that holds
// it, after the object's scale and rotation.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 center, Vec3 size) : center_(center), size_(size) {}

    Vec3 center() const override { return center_; }
    void setCenter(Vec3 center) {
        center_ = center;
        shapeChanged();
    }
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) {
        size_ = size;
        shapeChanged();
    }

    WorldShape worldShape() const override;

private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

} // namespace lf
