#pragma once

#include <string>

#include "engine/core/Math.hpp"

namespace lf {

class CameraView;
class SceneMesh;

// Turns the 3-D view's shapes into shaded, projected polygons for one camera: boxes show their
// visible faces lit from above, spheres and capsules are shaded discs, billboards face the camera
// and sprites lie flat. Whatever lies behind the near plane is clipped away.
class ShapeTessellator {
public:
    ShapeTessellator(const CameraView& view, SceneMesh& out) : view_(view), out_(out) {}

    // extents are full sizes along the rotated x, y and z axes.
    void box(Vec3 center, Quat rotation, Vec3 extents, Color color);
    void sphere(Vec3 center, float radius, Color color);
    // Stands along `axis` (unit length); height includes the rounded ends.
    void capsule(Vec3 center, Vec3 axis, float radius, float height, Color color);
    void billboard(Vec3 center, Vec2 size, Color color, const std::string& texture = {});
    // A flat rectangle spanned by two half-axes from its centre; a texture repeats every two units
    // with its top towards +halfZ.
    void flatRectangle(Vec3 center, Vec3 halfX, Vec3 halfZ, Color color, const std::string& texture = {});

    // Brightness of a face by its world normal: light falls from above, a little from the left
    // and from the camera's side.
    static float shade(Vec3 normal);

private:
    // corners run round from the texture's top left; texturePerCell repeats the texture in each cell.
    void quad(const Vec3 (&corners)[4], Color color, const std::string& texture, int columns, int rows,
              bool texturePerCell);
    void worldPolygon(const Vec3* points, const Vec2* uvs, int count, Color color,
                      const std::string& texture);
    void disc(Vec2 center, float radius, Color color);
    void stadium(Vec2 a, float radiusA, Vec2 b, float radiusB, Color color);

    const CameraView& view_;
    SceneMesh& out_;
};

} // namespace lf
