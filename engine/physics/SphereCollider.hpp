#pragma once

#include "engine/physics/Collider.hpp"

namespace lf {

// A sphere in the object's local space; its world radius grows with the largest scale axis.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(Vec3 center, float radius) : center_(center), radius_(radius) {}

    Vec3 center() const override { return center_; }
    void setCenter(Vec3 center) {
        center_ = center;
        shapeChanged();
    }
    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        shapeChanged();
    }

    WorldShape worldShape() const override;

private:
    Vec3 center_;
    float radius_ = 0.5f;
};

} // namespace lf
