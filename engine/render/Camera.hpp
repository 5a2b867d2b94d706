#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

class Engine;

// The view the renderer draws the 3-D scene from: this object's position and forward direction.
class Camera : public Component {
public:
    float fieldOfViewDegrees = 60; // vertical
    float nearPlane = 0.3f;
    float farPlane = 200;
    Color background{0.55f, 0.78f, 0.95f};

    // The camera the scene is drawn from: the first one switched on, or none. `scratch` is the
    // caller's buffer, so a per-frame caller allocates nothing.
    static Camera* viewing(const Engine& engine, std::vector<Camera*>& scratch);
};

} // namespace lf
