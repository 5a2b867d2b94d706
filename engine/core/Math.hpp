/*
 * Value types for points, rotations and colours, with small arithmetic whose operators return new
 * values and whose compound forms assign through them. Turning a vector by a Quat is built on
 * cross, and both that and inverse() hold only for unit length, so quaternions that may have
 * drifted go through normalized() first. Angles are degrees in the rotation functions' arguments
 * and results; the constants here convert to and from the radians that the standard trigonometry
 * takes.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace lf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// t outside 0 to 1 runs past the ends: from 10 to 20, t = 1.5 gives 25. Callers that must stay
// between a and b clamp t first, for example with clamp01.
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison of both floats, with no tolerance, so values reached by different
    // arithmetic may differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    Vec3 normalized() const {
        float l = length();
        // A vector too short to have a reliable direction becomes zero instead of being divided by
        // almost nothing, so the result has length 1 or 0 and callers may have to handle both.
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The order of the operands sets the sign: cross(right, up) is forward, cross(up, right) is its
// negative.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Unit quaternion; rotations compose as in (parent * child).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;
    constexpr Quat() = default;
    constexpr Quat(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    static constexpr Quat identity() { return {}; }
    // Euler angles in degrees, applied z, then x, then y (yaw last), the usual order for a game camera.
    static Quat fromEuler(Vec3 degrees);
    static Quat angleAxis(float degrees, Vec3 axis);
    Vec3 toEuler() const;
    // The product turns a vector by o first and by this one second, so swapping the operands
    // generally gives another rotation. Rounding slowly pulls long chains of products off unit
    // length.
    Quat operator*(const Quat& o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    // Inline: poses are turned and placed thousands of times a frame.
    Vec3 operator*(Vec3 v) const {
        // Same result as q * v * inverse(q) with fewer multiplications. For 90 degrees about up, w
        // = y = 0.707 and v = forward: t is (1.414, 0, 0), t * w adds (1, 0, 0), cross(u, t) adds
        // (0, 0, -1), and the sum is right.
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Negating the vector part undoes the turn only for a unit quaternion; there is no division by
    // the squared length.
    Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const {
        float l = std::sqrt(w * w + x * x + y * y + z * z);
        // An all but zero quaternion has no direction to keep, so it becomes no turn rather than
        // NaN.
        if (l < 1e-9f) {
            return identity();
        }
        return {w / l, x / l, y / l, z / l};
    }
    bool operator==(const Quat&) const = default;
};

float dot(const Quat& a, const Quat& b);
// Shortest-way spherical interpolation.
Quat slerp(Quat a, Quat b, float t);
float angleBetween(const Quat& a, const Quat& b);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Channels run from 0 to 255 and are not clamped, while alpha is already a fraction: rgb(255,
    // 51, 0) gives (1, 0.2, 0, 1).
    static constexpr Color rgb(int r, int g, int b, float a = 1) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a};
    }
};

inline Color lerpUnclamped(Color a, Color b, float t) {
    return {lerpUnclamped(a.r, b.r, t), lerpUnclamped(a.g, b.g, t), lerpUnclamped(a.b, b.b, t),
            lerpUnclamped(a.a, b.a, t)};
}

} // namespace lf
