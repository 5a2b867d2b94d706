/*
 * Stores polygons as ranges over one shared vertex array. Vertices go to the polygon begun last,
 * so each polygon must be completed before the next begins, and endPolygon can undo only that last
 * one.
 */
#include "engine/render/SceneMesh.hpp"

#include <algorithm>

namespace lf {

int SceneMesh::textureIndex(const std::string& name) {
    if (name.empty()) {
        return -1;
    }
    auto it = std::find(textures_.begin(), textures_.end(), name);
    if (it != textures_.end()) {
        return static_cast<int>(it - textures_.begin());
    }
    textures_.push_back(name);
    return static_cast<int>(textures_.size()) - 1;
}

// The range starts at the current end of the vertices and grows with each addVertex, which needs a
// polygon to have been begun.
void SceneMesh::beginPolygon(Color color, const std::string& texture) {
    polygons_.push_back({static_cast<uint32_t>(vertices_.size()), 0, color, textureIndex(texture)});
}

void SceneMesh::addVertex(Vec2 position, Vec2 uv) {
    vertices_.push_back({position, uv});
    ++polygons_.back().count;
}

void SceneMesh::endPolygon() {
    if (polygons_.back().count >= 3) {
        return;
    }
    vertices_.resize(polygons_.back().first);
    polygons_.pop_back();
}

void SceneMesh::append(const SceneMesh& other, size_t first, size_t count) {
    for (size_t i = first; i < first + count; ++i) {
        const ScenePolygon& p = other.polygons_[i];
        // Texture indices are local to a mesh, so the name is looked up again here: index 2 there
        // may become 0 here.
        beginPolygon(p.color, p.texture >= 0 ? other.textures_[p.texture] : std::string());
        for (uint32_t v = p.first; v < p.first + p.count; ++v) {
            addVertex(other.vertices_[v].position, other.vertices_[v].uv);
        }
    }
}

void SceneMesh::clear() {
    vertices_.clear();
    polygons_.clear();
    textures_.clear();
}

} // namespace lf
