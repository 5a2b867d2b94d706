#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/SceneMesh.hpp"

namespace lf {

class CameraView;
class Engine;

struct SceneLabel {
    Vec2 position; // viewport pixels of the label's centre
    float pixelHeight = 0;
    std::string text;
    Color color = Color::white();
};

// What the first active camera sees this frame, as projected polygons in back-to-front order:
// sprites lying on the ground first (by sort bias, then height, larger ones below smaller), then
// every other shape and live particle far to near (sort bias breaking ties). Labels go over all.
class SceneDrawList {
public:
    static SceneDrawList build(Engine& engine, Vec2 viewportPixels);

    // False when no camera is active: then only the background colour shows behind the canvases.
    bool hasCamera() const { return hasCamera_; }
    Color background() const { return background_; }
    const SceneMesh& mesh() const { return mesh_; }
    // Shapes marked to be drawn above the interface (rewards flying over the screens).
    const SceneMesh& overInterfaceMesh() const { return overInterfaceMesh_; }
    const std::vector<SceneLabel>& labels() const { return labels_; }
    // A scene label's height in pixels at a camera-space depth, before its object's scale: it
    // follows the perspective but stays readable far away and modest up close.
    static float labelPixelHeight(const CameraView& view, float depth);

    // Behind the canvases when no camera is active.
    static constexpr Color kNoCameraBackground{0.55f, 0.78f, 0.95f};

private:
    bool hasCamera_ = false;
    Color background_ = kNoCameraBackground;
    SceneMesh mesh_;
    SceneMesh overInterfaceMesh_;
    std::vector<SceneLabel> labels_;
};

} // namespace lf
