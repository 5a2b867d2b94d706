/*
 * Projects simple shapes into flat polygons for a 2-D renderer. Boxes, billboards and flat
 * rectangles become world-space quads, which worldPolygon clips against the near plane and
 * projects. Spheres and capsules skip that path: their centres are projected first and their
 * outlines are built directly in pixels, so they are dropped rather than clipped when they get too
 * near. Light is baked into the polygon colours, and polygons are written in painting order, later
 * ones covering earlier ones.
 */
#include "engine/render/ShapeTessellator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/CameraView.hpp"
#include "engine/render/SceneMesh.hpp"

namespace lf {

namespace {

constexpr int kMaxClipPoints = 16;
constexpr float kTextureRepeatUnits = 2;
constexpr int kMaxRepeats = 32;
const Vec3 kLightDirection = Vec3{-0.3f, 0.9f, -0.3f}.normalized();

Color scaled(Color c, float brightness) {
    return {c.r * brightness, c.g * brightness, c.b * brightness, c.a};
}

// Takes about one segment per 1.5 pixels of radius: 30 pixels gives 20, while 6 pixels is raised
// to 12 and 90 is held at 48.
int segmentsFor(float radiusPixels) {
    return std::clamp(static_cast<int>(radiusPixels / 1.5f), 12, 48);
}

struct ClipPoint {
    Vec3 view;
    Vec2 uv;
};

// Keeps the part of a convex polygon in front of the near plane.
int clipToNear(const ClipPoint* in, int count, float nearPlane, ClipPoint* out) {
    int written = 0;
    // An edge can write two points, its start and its crossing, so the loop stops while there is
    // still room for both.
    for (int i = 0; i < count && written < kMaxClipPoints - 1; ++i) {
        const ClipPoint& a = in[i];
        const ClipPoint& b = in[(i + 1) % count];
        bool aIn = a.view.z >= nearPlane;
        bool bIn = b.view.z >= nearPlane;
        if (aIn) {
            out[written++] = a;
        }
        if (aIn != bIn) {
            // The ends lie on opposite sides of the plane, so the divisor is not zero. With depths
            // 0.5 and 1.5 and the plane at 1, t is 0.5, and the texture coordinates are cut at the
            // same place.
            float t = (nearPlane - a.view.z) / (b.view.z - a.view.z);
            out[written++] = {lerpUnclamped(a.view, b.view, t),
                              {lerpUnclamped(a.uv.x, b.uv.x, t), lerpUnclamped(a.uv.y, b.uv.y, t)}};
        }
    }
    return written;
}

} // namespace

float ShapeTessellator::shade(Vec3 normal) {
    // Ranges from 0.6 for faces turned away from the light to 1 for those facing it; a level top
    // face gets about 0.96.
    return 0.6f + 0.4f * std::max(0.0f, dot(normal.normalized(), kLightDirection));
}

void ShapeTessellator::worldPolygon(const Vec3* points, const Vec2* uvs, int count, Color color,
                                    const std::string& texture) {
    std::array<ClipPoint, kMaxClipPoints> in{};
    std::array<ClipPoint, kMaxClipPoints> clipped{};
    // Clipping a convex polygon by one plane adds at most one point, so eight inputs fit the
    // output array easily.
    count = std::min(count, kMaxClipPoints / 2);
    for (int i = 0; i < count; ++i) {
        in[i] = {view_.toView(points[i]), uvs ? uvs[i] : Vec2{}};
    }
    int n = clipToNear(in.data(), count, view_.nearPlane(), clipped.data());
    if (n < 3) {
        return;
    }
    out_.beginPolygon(color, texture);
    for (int i = 0; i < n; ++i) {
        out_.addVertex(view_.toPixels(clipped[i].view), clipped[i].uv);
    }
    out_.endPolygon();
}

void ShapeTessellator::quad(const Vec3 (&corners)[4], Color color, const std::string& texture, int columns,
                            int rows, bool texturePerCell) {
    // Splitting a textured quad keeps its picture from sliding: triangles map textures without perspective.
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            float u0 = static_cast<float>(col) / columns, u1 = static_cast<float>(col + 1) / columns;
            float v0 = static_cast<float>(row) / rows, v1 = static_cast<float>(row + 1) / rows;
            // Blends along the top and bottom edges by u, then between them by v, so neighbouring
            // cells compute the same shared corners.
            auto at = [&](float u, float v) {
                Vec3 top = lerpUnclamped(corners[0], corners[1], u);
                Vec3 bottom = lerpUnclamped(corners[3], corners[2], u);
                return lerpUnclamped(top, bottom, v);
            };
            Vec3 points[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
            Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            // With two columns the first cell normally shows u from 0 to 0.5, half the picture;
            // here it shows the whole picture.
            if (texturePerCell) {
                uvs[0] = {0, 0};
                uvs[1] = {1, 0};
                uvs[2] = {1, 1};
                uvs[3] = {0, 1};
            }
            worldPolygon(points, uvs, 4, color, texture);
        }
    }
}

void ShapeTessellator::box(Vec3 center, Quat rotation, Vec3 extents, Color color) {
    Vec3 axes[3] = {rotation * Vec3::right() * (extents.x * 0.5f), rotation * Vec3::up() * (extents.y * 0.5f),
                    rotation * Vec3::forward() * (extents.z * 0.5f)};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            // The half-axis is both the face's outward direction and the step from the box's
            // centre to the face's.
            Vec3 normal = axes[axis] * sign;
            Vec3 faceCenter = center + normal;
            // Skips faces turned away from the camera. Seen from z = -5, a unit cube's far face
            // gives 0.5 * 5.5, above 0, and is skipped; the near one gives -0.5 * 4.5 and is
            // drawn. The visible faces of a convex box do not overlap, so they need no sorting.
            if (dot(normal, faceCenter - view_.position()) >= 0) {
                continue;
            }
            const Vec3& a = axes[(axis + 1) % 3];
            const Vec3& b = axes[(axis + 2) % 3];
            Vec3 corners[4] = {faceCenter - a - b, faceCenter + a - b, faceCenter + a + b,
                               faceCenter - a + b};
            quad(corners, scaled(color, shade(normal)), {}, 1, 1, false);
        }
    }
}

void ShapeTessellator::disc(Vec2 center, float radius, Color color) {
    int segments = segmentsFor(radius);
    out_.beginPolygon(color);
    for (int i = 0; i < segments; ++i) {
        float angle = 2 * kPi * static_cast<float>(i) / segments;
        out_.addVertex({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    out_.endPolygon();
}

void ShapeTessellator::stadium(Vec2 a, float radiusA, Vec2 b, float radiusB, Color color) {
    Vec2 d = b - a;
    float length = d.length();
    // Centres that nearly coincide give no usable direction. Any unit vector will do then, as the
    // two half circles close into one round outline.
    d = length > 1e-3f ? d / length : Vec2{0, -1};
    Vec2 n{-d.y, d.x};
    int half = segmentsFor(std::max(radiusA, radiusB)) / 2;
    out_.beginPolygon(color);
    // Half circle round b from +n through +d to -n, then round a from -n through -d back to +n.
    for (int end = 0; end < 2; ++end) {
        Vec2 c = end == 0 ? b : a;
        float r = end == 0 ? radiusB : radiusA;
        Vec2 side = end == 0 ? n : n * -1.0f;
        Vec2 ahead = end == 0 ? d : d * -1.0f;
        // Includes both ends of the half circle, so that the straight sides run exactly from one
        // cap to the other.
        for (int i = 0; i <= half; ++i) {
            float angle = kPi * static_cast<float>(i) / half;
            Vec2 offset = side * std::cos(angle) + ahead * std::sin(angle);
            out_.addVertex(c + offset * r);
        }
    }
    out_.endPolygon();
}

void ShapeTessellator::sphere(Vec3 center, float radius, Color color) {
    Vec3 v = view_.toView(center);
    if (v.z <= view_.nearPlane()) {
        return;
    }
    Vec2 c = view_.toPixels(v);
    // One scale, taken at the centre's depth, keeps the outline a true circle.
    float r = radius * view_.pixelsPerUnit(v.z);
    // Three nested discs nudged towards the light read as a lit ball.
    disc(c, r, scaled(color, 0.7f));
    // Screen y points down, so negative offsets move up and left. This disc reaches 0.17 + 0.78 =
    // 0.95 of the radius and so stays inside the first.
    disc(c + Vec2{-0.12f, -0.12f} * r, r * 0.78f, scaled(color, 0.86f));
    disc(c + Vec2{-0.24f, -0.24f} * r, r * 0.5f, color);
}

void ShapeTessellator::capsule(Vec3 center, Vec3 axis, float radius, float height, Color color) {
    // Distance from the centre to each cap's centre: height 2 with radius 0.5 gives 0.5. A height
    // below the diameter gives 0, which leaves a ball.
    float reach = std::max(0.0f, height * 0.5f - radius);
    Vec3 bottom = view_.toView(center - axis * reach);
    Vec3 top = view_.toView(center + axis * reach);
    // Losing either end drops the whole capsule, since the outline needs both projected.
    if (bottom.z <= view_.nearPlane() || top.z <= view_.nearPlane()) {
        return;
    }
    Vec2 a = view_.toPixels(bottom);
    Vec2 b = view_.toPixels(top);
    float ra = radius * view_.pixelsPerUnit(bottom.z);
    float rb = radius * view_.pixelsPerUnit(top.z);
    stadium(a, ra, b, rb, scaled(color, 0.72f));
    Vec2 toLight{-0.22f * ra, -0.18f * ra};
    stadium(a + toLight, ra * 0.6f, b + toLight, rb * 0.6f, scaled(color, 0.95f));
}

void ShapeTessellator::billboard(Vec3 center, Vec2 size, Color color, const std::string& texture) {
    Vec3 r = view_.right() * (size.x * 0.5f);
    Vec3 u = view_.up() * (size.y * 0.5f);
    // Starts at the top left and runs clockwise as seen on screen, the order in which quad lays
    // out the texture.
    Vec3 corners[4] = {center - r + u, center + r + u, center + r - u, center - r - u};
    quad(corners, color, texture, 1, 1, false);
}

void ShapeTessellator::flatRectangle(Vec3 center, Vec3 halfX, Vec3 halfZ, Color color,
                                     const std::string& texture) {
    Vec3 corners[4] = {center - halfX + halfZ, center + halfX + halfZ, center + halfX - halfZ,
                       center - halfX - halfZ};
    if (texture.empty()) {
        quad(corners, color, texture, 1, 1, false);
        return;
    }
    // Ground pictures repeat every few units, as a floor texture would, instead of stretching.
    auto repeats = [](Vec3 half) {
        // Rounds to whole repeats so that no picture is cut at the edge: a side of 5 units gives
        // 2.5, hence 3 slightly squeezed copies. Sides beyond 64 units stay at 32 repeats and
        // stretch.
        return std::clamp(static_cast<int>(std::lround(half.length() * 2 / kTextureRepeatUnits)), 1,
                          kMaxRepeats);
    };
    quad(corners, color, texture, repeats(halfX), repeats(halfZ), true);
}

} // namespace lf
