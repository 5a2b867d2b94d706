/*
 * Builds a frame from back to front: background, scene, labels, canvases, then the mesh that lies
 * over the interface. Each layer is handed to the one batch under its own clip, and the batch is
 * finished at the end. Text and patterns share the atlas with the batch, so the order of layers
 * and clips here decides what covers what.
 */
#include "app/window/SdlRenderer.hpp"

#include <cmath>

#include <SDL2/SDL.h>

#include "engine/render/SceneDrawList.hpp"

namespace lf {

namespace {

constexpr Color kLabelShadow{0, 0, 0, 0.6f};

} // namespace

// Members are built in the order the header declares them: the atlas before the parts that refer
// to it, and the batch before the painters that use it. Keep that order.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), atlas_(renderer), textCache_(atlas_), patterns_(atlas_), batch_(renderer, atlas_),
      text_(batch_, textCache_), canvas_(batch_, text_, patterns_) {
    // What was recorded before the atlas starts over is drawn with the texels it was recorded with.
    atlas_.setFlushHook([this] { batch_.drawRecorded(); });
}

void SdlRenderer::render(Engine& engine) {
    int w = 0, h = 0;
    // Leaving here keeps the figures of the previous frame in lastFrame().
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    Vec2 target{static_cast<float>(w), static_cast<float>(h)};
    Letterbox letterbox(target);
    frame_ = {};
    frame_.frames = 1;
    // A copy, since the atlas counts run on from frame to frame: 10 uploads before and 13 after
    // make 3 for this frame.
    AtlasCounts before = atlas_.counts();
    frame_.targetPixels = target.x * target.y;
    textCache_.beginFrame();
    batch_.beginFrame(target, &frame_, true);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    Rect content = letterbox.contentPixels();
    // Built for the size of the portrait frame alone, so its positions start at that frame's
    // corner; drawMesh and drawLabels add the offset within the output.
    SceneDrawList scene = SceneDrawList::build(engine, content.size());
    Color background = scene.background();
    background.a = 1;
    // The scenery is seen through the portrait frame but carries on past it, into the bands of a
    // taller or wider screen; the interface keeps to the frame.
    batch_.clear(background);
    batch_.setClip(letterbox.outputRect());
    drawMesh(scene.mesh(), letterbox);
    drawLabels(scene, letterbox);
    batch_.setClip(content);
    canvas_.paint(engine, letterbox);
    batch_.setClip(letterbox.outputRect());
    drawMesh(scene.overInterfaceMesh(), letterbox);
    batch_.clearClip();
    batch_.finish();
    const AtlasCounts& after = atlas_.counts();
    frame_.uploads = after.uploads - before.uploads;
    frame_.atlasGrows = after.grows - before.grows;
    frame_.atlasFlushes = after.flushes - before.flushes;
}

void SdlRenderer::drawMesh(const SceneMesh& mesh, const Letterbox& letterbox) {
    Vec2 origin = letterbox.contentPixels().min;
    for (const ScenePolygon& p : mesh.polygons()) {
        points_.clear();
        uvs_.clear();
        // Each polygon is a run of the shared vertex list: first 4 and count 3 take vertices 4, 5
        // and 6.
        for (uint32_t i = p.first; i < p.first + p.count; ++i) {
            points_.push_back(mesh.vertices()[i].position + origin);
            uvs_.push_back(mesh.vertices()[i].uv);
        }
        // A negative texture index means a plain fill, passed on as an empty region.
        AtlasRegion picture = p.texture >= 0 ? patterns_.get(mesh.textures()[p.texture]) : AtlasRegion{};
        batch_.convex(points_.data(), uvs_.data(), static_cast<int>(p.count), p.color, &picture);
    }
    batch_.flush();
}

void SdlRenderer::drawLabels(const SceneDrawList& scene, const Letterbox& letterbox) {
    Rect content = letterbox.contentPixels();
    Vec2 origin = content.min;
    // At least one pixel, so the shadow still shows on a small output: scale 0.5 gives 1, scale
    // 2.5 gives 2.5.
    float shadow = std::max(1.0f, letterbox.scale());
    for (const SceneLabel& label : scene.labels()) {
        Vec2 c = label.position + origin;
        // As wide as the portrait frame and centred on the label's point. A height of 20 at y 100
        // spans 80 to 120.
        Rect box{{c.x - content.size().x * 0.5f, c.y - label.pixelHeight},
                 {c.x + content.size().x * 0.5f, c.y + label.pixelHeight}};
        TextLayout layout = text_.layout(label.text, box, label.pixelHeight, true, TextAlign::Center);
        // The shadow reuses the finished layout, moved right and down, and is drawn first so the
        // text covers it.
        TextLayout behind = layout;
        behind.pixels.min += Vec2{shadow, shadow};
        behind.pixels.max += Vec2{shadow, shadow};
        text_.draw(behind, kLabelShadow);
        text_.draw(layout, label.color);
    }
}

} // namespace lf
