/*
 * Projects world points onto viewport pixels in perspective. The constructor turns the pose into
 * three axes and the field of view into a focal length in pixels; toView() measures a point along
 * those axes, and toPixels() divides by its depth.
 */
#include "engine/render/CameraView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace lf {

CameraView::CameraView(const Camera& camera, Vec2 viewportPixels)
    : CameraView(camera.transform().position(), camera.transform().rotation(), camera.fieldOfViewDegrees,
                 camera.nearPlane, camera.farPlane, viewportPixels) {}

CameraView::CameraView(Vec3 position, Quat rotation, float fieldOfViewDegrees, float nearPlane,
                       float farPlane, Vec2 viewportPixels)
    : position_(position), right_(rotation * Vec3::right()), up_(rotation * Vec3::up()),
      forward_(rotation * Vec3::forward()), near_(std::max(nearPlane, 1e-3f)), far_(farPlane),
      viewport_(viewportPixels) {
    // The clamp keeps the tangent below above zero and finite. At 90 degrees, a viewport 1000
    // pixels high gives a focal length of 500.
    float halfFov = std::clamp(fieldOfViewDegrees, 1.0f, 179.0f) * 0.5f * kDegToRad;
    focalPixels_ = viewportPixels.y * 0.5f / std::tan(halfFov);
}

Vec3 CameraView::toView(Vec3 world) const {
    Vec3 d = world - position_;
    return {dot(d, right_), dot(d, up_), dot(d, forward_)};
}

Vec2 CameraView::toPixels(Vec3 view) const {
    // near_ is at least 0.001, so the division cannot meet zero.
    float z = std::max(view.z, near_);
    return {viewport_.x * 0.5f + view.x / z * focalPixels_, viewport_.y * 0.5f - view.y / z * focalPixels_};
}

float CameraView::pixelsPerUnit(float depth) const {
    return focalPixels_ / std::max(depth, near_);
}

} // namespace lf
