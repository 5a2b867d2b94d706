#pragma once

#include "engine/core/Math.hpp"

namespace lf {

class Camera;

// Where the world lands on a viewport of pixels (origin top left, y down) seen through one camera's
// perspective. A value built each frame from the camera's current pose and the viewport size.
class CameraView {
public:
    CameraView(const Camera& camera, Vec2 viewportPixels);
    CameraView(Vec3 position, Quat rotation, float fieldOfViewDegrees, float nearPlane, float farPlane,
               Vec2 viewportPixels);

    // Camera space: x right, y up, z the distance along the view direction.
    Vec3 toView(Vec3 world) const;
    // Pixels of a camera-space point; only meaningful in front of the near plane.
    Vec2 toPixels(Vec3 view) const;
    // Pixels per world unit at a camera-space depth.
    float pixelsPerUnit(float depth) const;

    Vec3 position() const { return position_; }
    Vec3 right() const { return right_; }
    Vec3 up() const { return up_; }
    Vec3 forward() const { return forward_; }
    float nearPlane() const { return near_; }
    float farPlane() const { return far_; }
    Vec2 viewport() const { return viewport_; }

private:
    Vec3 position_, right_, up_, forward_;
    float near_, far_;
    float focalPixels_; // distance of the image plane in pixels, from the vertical field of view
    Vec2 viewport_;
};

} // namespace lf
