#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/spline/Spline.hpp"

namespace lf {

// A path laid in the scene for others to follow. The control points are in world space; moving
// this object does not move the path. Lives and dies with its object like any component.
class SplinePath : public Component {
public:
    void setPoints(std::vector<Vec3> worldPoints, bool closed = false) {
        spline_.setPoints(std::move(worldPoints), closed);
    }
    const Spline& spline() const { return spline_; }

    double project(Vec3 position, double from = 0.0, double to = 1.0) const {
        return spline_.project(position, from, to);
    }
    double projectNear(Vec3 position, double hint) const { return spline_.projectNear(position, hint); }
    SplineSample evaluate(double percent, bool withUp = true) const {
        return spline_.evaluate(percent, withUp);
    }
    float length(double from = 0.0, double to = 1.0) const { return spline_.length(from, to); }

private:
    Spline spline_;
};

} // namespace lf
