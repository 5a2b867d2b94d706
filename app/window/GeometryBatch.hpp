#pragma once

#include <vector>

#include <SDL2/SDL.h>

#include "app/window/DrawShape.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

struct DrawStats;

// Records a frame's drawing (filled convex shapes in pixels with y down, texture copies, clears,
// clip changes) in order and draws it with as few SDL calls as the order allows: consecutive fills
// with the same texture and clip share one SDL_RenderGeometry call, and flat fills without alpha
// are drawn without blending. Shapes that fill no pixel inside the clip (outside it, or fully
// transparent) are left out. Every submission and the pixels it fills inside its clip are counted
// in the frame's stats.
// An immediate frame draws what was recorded at each flush(); a deferred frame draws nothing until
// finish(), which also leaves out every shape that an opaque rectangle drawn after it hides.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts a frame on a target of this size with no clip; counts go to stats if given.
    void beginFrame(Vec2 targetPixels, DrawStats* stats, bool deferred = false);
    // Limits drawing to the whole pixels covering the rectangle (clamped to the target).
    void setClip(const Rect& pixels);
    void clearClip();
    const Rect& clip() const { return clip_; }
    // Fills the whole target, whatever the clip.
    void clear(Color color);
    // The whole texture, stretched over the rectangle and tinted; blending as set on the texture.
    void copy(SDL_Texture* texture, const Rect& pixels, Color tint);

    // uvs may be null for a flat fill; a texture is tinted by the colour.
    void convex(const Vec2* points, const Vec2* uvs, int count, Color color, SDL_Texture* texture = nullptr);
    // Snapped to whole pixels; uv is the part of the texture shown, 0..1 with v down.
    void rect(const Rect& pixels, Color color, SDL_Texture* texture = nullptr, Rect uv = {{0, 0}, {1, 1}});
    // The radius is clamped to half the shorter side; the texture, if any, spans the whole rectangle.
    void roundedRect(const Rect& pixels, float radiusPixels, Color color, SDL_Texture* texture = nullptr);
    void disc(Vec2 center, float radiusPixels, Color color);
    // Immediate frames: draws what was recorded since the last flush.
    void flush();
    // Deferred frames: draws the frame, but for what is hidden.
    void finish();
    // The frame's shapes so far, in drawing order.
    const std::vector<DrawShape>& shapes() const { return shapes_; }

    static SDL_Color toSdl(Color color);
    // The smallest whole-pixel rectangle covering a pixel rectangle.
    static SDL_Rect covering(const Rect& pixels);

private:
    void record(DrawShape shape);
    void markHidden();
    // Draws the shapes [from, to) that are not hidden, each inside its clip.
    void submit(size_t from, size_t to);
    void submitFills(size_t from, size_t to);
    void submitCopy(const DrawShape& shape);
    void submitClear(const DrawShape& shape);
    void setSdlClip(const SDL_Rect& clip);
    // The area of a convex polygon inside a clip.
    float areaInside(const Vec2* points, int count, const Rect& clip);
    float areaInside(const SDL_Vertex* vertices, int count, const Rect& clip);

    SDL_Renderer* renderer_;
    DrawStats* stats_ = nullptr;
    bool deferred_ = false;
    Rect target_;
    Rect clip_;
    SDL_Rect sdlClip_{};
    std::vector<DrawShape> shapes_;
    std::vector<SDL_Rect> hiders_;
    std::vector<SDL_Vertex> vertices_;
    size_t submitted_ = 0;
    std::vector<int> indices_;
    std::vector<Vec2> points_;
    std::vector<Vec2> uvs_;
    std::vector<Vec2> outline_;
    std::vector<Vec2> clipped_;
    std::vector<Vec2> clipSpare_;
};

} // namespace lf
