#pragma once

#include <vector>

#include <SDL2/SDL.h>

#include "app/window/DrawShape.hpp"
#include "app/window/GlyphAtlas.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/RectTransform.hpp"

namespace lf {

struct DrawStats;

// Records a frame's drawing (filled convex shapes in pixels with y down, pictures and glyphs of the
// atlas, clears, clip changes) in order and draws it with as few SDL calls as the order allows.
// Every shape is drawn from the one atlas texture (flat fills from its white block) and cut to its
// clip before it is recorded, so consecutive shapes share one SDL_RenderGeometry call whatever they
// are. Flat fills without alpha that nothing drawn earlier overlaps go first, in one call without
// blending; the rest follow, blended, in their order wherever two of them overlap. See-through flat
// fills that are not upright rectangles are drawn without the texture: the software rasteriser
// (headless pictures) rounds an untextured polygon's blend its own way, and the pictures keep it.
// They gather in as few calls as the overlaps allow. Shapes that fill no pixel inside the clip
// (outside it, or fully transparent) are left out. Every submission and the pixels it fills are
// counted in the frame's stats.
// An immediate frame draws what was recorded at each flush(); a deferred frame draws nothing until
// finish(), which also leaves out every shape that an opaque rectangle drawn after it hides.
class GeometryBatch {
public:
    GeometryBatch(SDL_Renderer* renderer, GlyphAtlas& atlas) : renderer_(renderer), atlas_(atlas) {}

    // Starts a frame on a target of this size with no clip; counts go to stats if given.
    void beginFrame(Vec2 targetPixels, DrawStats* stats, bool deferred = false);
    // Limits drawing to the whole pixels covering the rectangle (clamped to the target).
    void setClip(const Rect& pixels);
    void clearClip();
    const Rect& clip() const { return clip_; }
    // Fills the whole target, whatever the clip.
    void clear(Color color);

    // uvs (0..1 across the region, v down) may be null for a flat fill; a picture of the atlas is
    // tinted by the colour; an empty region or none fills flat.
    void convex(const Vec2* points, const Vec2* uvs, int count, Color color,
                const AtlasRegion* region = nullptr);
    // Snapped to whole pixels; uv is the part of the region shown.
    void rect(const Rect& pixels, Color color, const AtlasRegion* region = nullptr,
              Rect uv = {{0, 0}, {1, 1}});
    // A whole region of the atlas over the rectangle, tinted.
    void picture(const Rect& pixels, const AtlasRegion& region, Color tint) { rect(pixels, tint, &region); }
    // The radius is clamped to half the shorter side; the region, if any, spans the whole rectangle.
    void roundedRect(const Rect& pixels, float radiusPixels, Color color,
                     const AtlasRegion* region = nullptr);
    void disc(Vec2 center, float radiusPixels, Color color);
    // Immediate frames: draws what was recorded since the last flush.
    void flush();
    // Deferred frames: draws the frame, but for what is hidden.
    void finish();
    // Draws what was recorded so far, whatever the kind of frame: the atlas is about to forget the
    // texels it uses.
    void drawRecorded();
    // The frame's shapes so far, in drawing order.
    const std::vector<DrawShape>& shapes() const { return shapes_; }

    static SDL_Color toSdl(Color color);
    // The smallest whole-pixel rectangle covering a pixel rectangle.
    static SDL_Rect covering(const Rect& pixels);

private:
    struct Corner {
        Vec2 position;
        Vec2 texel;
    };
    void markHidden(size_t from);
    // Draws the shapes [from, to) that are not hidden.
    void submit(size_t from, size_t to);
    void submitFills(size_t from, size_t to);
    // Which calls a shape may share: textured ones, untextured ones, or either.
    enum class Paint : uint8_t { Textured, Untextured, Either };
    static Paint paintOf(const DrawShape& shape);
    // Puts a blended shape in the earliest call of its paint after every call that holds a shape it
    // overlaps, so that overlapping shapes keep their order.
    void placeInRun(uint32_t index);
    void submitGroup(const std::vector<uint32_t>& group, bool opaque, bool textured = true);
    void drawCall(bool opaque, float pixels, bool textured = true);
    void submitClear(const DrawShape& shape);
    // Cuts the polygon in corners_ to the clip; false if nothing is left.
    bool cutToClip();

    SDL_Renderer* renderer_;
    GlyphAtlas& atlas_;
    DrawStats* stats_ = nullptr;
    bool deferred_ = false;
    Rect target_;
    Rect clip_;
    std::vector<DrawShape> shapes_;
    std::vector<SDL_Rect> hiders_;
    std::vector<SDL_Vertex> vertices_; // texture coordinates in texels
    size_t submitted_ = 0;
    std::vector<Corner> corners_;
    std::vector<Corner> spare_;
    std::vector<Vec2> points_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> front_;
    std::vector<SDL_Rect> stayed_;
    struct Run {
        bool textured = true;
        std::vector<uint32_t> shapes;
    };
    std::vector<Run> runs_; // the blended calls of a submission, [0, runCount_) in use
    size_t runCount_ = 0;
    std::vector<SDL_Vertex> call_;
    std::vector<int> indices_;
};

} // namespace lf
