#pragma once

#include <vector>

#include <SDL2/SDL.h>

#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

struct DrawStats;

// Collects filled convex shapes (pixels, y down) as triangles and draws them with as few
// SDL_RenderGeometry calls as the order allows: consecutive shapes with the same texture share a
// call. Anything else that draws (copies, clears, clip changes) goes through it and flushes first,
// so the screen keeps the order of the calls. Fills blend with their alpha. Shapes that fill no
// pixel inside the clip (outside it, or fully transparent) are left out; every submission and the
// pixels it fills inside the clip are counted in the frame's stats.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Starts a frame on a target of this size with no clip; counts go to stats if given.
    void beginFrame(Vec2 targetPixels, DrawStats* stats);
    // Limits drawing to the whole pixels covering the rectangle (clamped to the target).
    void setClip(const Rect& pixels);
    void clearClip();
    const Rect& clip() const { return clip_; }
    // Fills the whole target, whatever the clip.
    void clear(Color color);
    // The whole texture, stretched over the rectangle (tint and blending as set on the texture).
    void copy(SDL_Texture* texture, const Rect& pixels);

    // uvs may be null for a flat fill; a texture is tinted by the colour.
    void convex(const Vec2* points, const Vec2* uvs, int count, Color color, SDL_Texture* texture = nullptr);
    // Snapped to whole pixels; uv is the part of the texture shown, 0..1 with v down.
    void rect(const Rect& pixels, Color color, SDL_Texture* texture = nullptr, Rect uv = {{0, 0}, {1, 1}});
    // The radius is clamped to half the shorter side; the texture, if any, spans the whole rectangle.
    void roundedRect(const Rect& pixels, float radiusPixels, Color color, SDL_Texture* texture = nullptr);
    void disc(Vec2 center, float radiusPixels, Color color);
    void flush();

    static SDL_Color toSdl(Color color);
    // The smallest whole-pixel rectangle covering a pixel rectangle.
    static SDL_Rect covering(const Rect& pixels);

private:
    // The area of a convex polygon inside the clip.
    float areaInside(const Vec2* points, int count);

    SDL_Renderer* renderer_;
    DrawStats* stats_ = nullptr;
    Rect target_;
    Rect clip_;
    float pendingPixels_ = 0;
    std::vector<Vec2> clipped_;
    std::vector<Vec2> clipSpare_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> points_;
    std::vector<Vec2> uvs_;
};

} // namespace lf
