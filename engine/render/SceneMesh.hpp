#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace lf {

struct SceneVertex {
    Vec2 position; // viewport pixels, origin top left, y down
    Vec2 uv;       // texture coordinates, 0..1 with v down
};

// One convex polygon of the drawn scene, a range of the mesh's vertices.
struct ScenePolygon {
    uint32_t first = 0;
    uint32_t count = 0;
    Color color;
    int texture = -1; // index into the mesh's texture names, or -1 for a flat fill
};

// Flat storage for projected polygons: what the 3-D view hands to a 2-D renderer.
class SceneMesh {
public:
    // Starts a polygon; add its vertices with addVertex. Names are kept once each.
    void beginPolygon(Color color, const std::string& texture = {});
    void addVertex(Vec2 position, Vec2 uv = {});
    // Drops the polygon being built if it ended up with fewer than three vertices.
    void endPolygon();
    // Appends another mesh's polygons [first, first + count).
    void append(const SceneMesh& other, size_t first, size_t count);
    void clear();

    const std::vector<SceneVertex>& vertices() const { return vertices_; }
    const std::vector<ScenePolygon>& polygons() const { return polygons_; }
    const std::vector<std::string>& textures() const { return textures_; }

private:
    int textureIndex(const std::string& name);

    std::vector<SceneVertex> vertices_;
    std::vector<ScenePolygon> polygons_;
    std::vector<std::string> textures_;
};

} // namespace lf
