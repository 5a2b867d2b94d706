#pragma once

#include <vector>

#include "app/window/CanvasPainter.hpp"
#include "app/window/DrawStats.hpp"
#include "app/window/GeometryBatch.hpp"
#include "app/window/GlyphAtlas.hpp"
#include "app/window/Letterbox.hpp"
#include "app/window/PatternTextures.hpp"
#include "app/window/TextCache.hpp"
#include "app/window/TextPainter.hpp"
#include "engine/core/FrameRenderer.hpp"

struct SDL_Renderer;

namespace lf {

class SceneDrawList;
class SceneMesh;

// Draws one frame with SDL into whatever the renderer targets (a window or an off-screen
// surface): the first active camera's 3-D view and its labels over the whole output, then the
// canvases in the portrait frame, their edge-to-edge backgrounds carried on to the output's edges.
// Presenting is the caller's part. Must not outlive the SDL renderer; its textures die with it.
// The frame is recorded whole before anything is drawn, so that what a later opaque rectangle hides
// is left out; text, pictures and fills all come from one atlas, so it takes a few submissions.
class SdlRenderer : public FrameRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    void render(Engine& engine) override;
    // What the last frame submitted.
    const DrawStats& lastFrame() const { return frame_; }

private:
    void drawMesh(const SceneMesh& mesh, const Letterbox& letterbox);
    void drawLabels(const SceneDrawList& scene, const Letterbox& letterbox);

    SDL_Renderer* renderer_;
    GlyphAtlas atlas_;
    TextCache textCache_;
    PatternTextures patterns_;
    GeometryBatch batch_;
    TextPainter text_;
    CanvasPainter canvas_;
    DrawStats frame_;
    std::vector<Vec2> points_;
    std::vector<Vec2> uvs_;
};

} // namespace lf
