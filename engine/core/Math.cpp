/*
 * Builds unit quaternions from angles in degrees, reads the angles back, and blends or compares
 * rotations. fromEuler multiplies three angleAxis turns and toEuler takes exactly that product
 * order apart, so the two must change together.
 */
#include "engine/core/Math.hpp"

namespace lf {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    // A unit axis (fromEuler's three) comes out of normalizing as it went in: x / 1 is x.
    Vec3 n = axis.lengthSquared() == 1 ? axis : axis.normalized();
    // A quaternion holds half the turn: 90 degrees gives half = 0.785 and c = s = 0.707.
    float half = degrees * kDegToRad * 0.5f;
    // No turn (a flat walker's pitch and roll) needs no sine: sin(±0) is ±0 and cos(±0) is 1.
    float s = half == 0 ? half : std::sin(half);
    float c = half == 0 ? 1.0f : std::cos(half);
    return {c, n.x * s, n.y * s, n.z * s};
}

Quat Quat::fromEuler(Vec3 degrees) {
    Quat qx = angleAxis(degrees.x, Vec3::right());
    Quat qy = angleAxis(degrees.y, Vec3::up());
    Quat qz = angleAxis(degrees.z, Vec3::forward());
    return (qy * qx * qz).normalized();
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler's y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    // With x near ±90 degrees, turns about y and z share one axis, so the whole turn goes to y and
    // z reads 0.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(kPi / 2, sinX);
        float ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
        return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), 0.0f};
    }
    ex = std::asin(sinX);
    float ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    float ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float d) {
        d *= kRadToDeg;
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

float dot(const Quat& a, const Quat& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // q and -q are the same rotation; negating b keeps the blend on the shorter arc.
    if (d < 0) {
        b = {-b.w, -b.x, -b.y, -b.z};
        d = -d;
    }
    // The sine of a tiny angle is too close to 0 to divide by, so a straight blend stands in.
    if (d > 0.9995f) {
        Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        return r.normalized();
    }
    float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}
        .normalized();
}

float angleBetween(const Quat& a, const Quat& b) {
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

} // namespace lf
