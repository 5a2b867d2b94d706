/*
 * Turns rectangles, rounded rectangles and discs into convex polygons, cuts them to the clip on
 * the CPU and records them as shapes whose corners sit in one shared vertex list. Nothing reaches
 * SDL until flush, finish or drawRecorded submits the shapes recorded since the last submission.
 * Clears split a submission; between them, fills are sorted into one opaque group and then blended
 * runs, which become indexed triangle calls. Recorded corners keep atlas positions in texels and
 * are scaled only when a call is built. beginFrame must come first, since it sets the target and
 * clip and empties the lists that shapes index into.
 */
#include "app/window/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/DrawStats.hpp"

namespace lf {

namespace {

// When the next shape would take a call past this many vertices, submitGroup draws what it has
// gathered and starts another call.
constexpr size_t kCallVertices = 60000;
// Past this many shapes kept in their place, no more flat fills are moved ahead of them: checking
// each against all of them would cost more than the blending it saves.
constexpr size_t kMostStayed = 256;

// Sums the cross products of neighbouring corners, starting with the closing edge from last to
// first. The square (0,0), (2,0), (2,2), (0,2) gives 0 + 0 + 4 + 4 = 8, so an area of 4; taking
// the absolute value makes the winding irrelevant.
template <typename Corner> float shoelace(const std::vector<Corner>& corners) {
    float twice = 0;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec2 a = corners[j].position, b = corners[i].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5f;
}

// Keeps the part of a polygon on the inner side of one edge of the clip (Sutherland-Hodgman); the
// texture coordinates follow the positions, as a rasteriser interpolates them.
template <typename Corner, typename Inside, typename Cut>
void clipEdge(std::vector<Corner>& in, std::vector<Corner>& out, Inside inside, Cut cut) {
    out.clear();
    // With an empty input the first j wraps around, but the body never runs, so a polygon that one
    // edge removed passes through the remaining cuts as empty.
    for (size_t i = 0, j = in.size() - 1; i < in.size(); j = i++) {
        bool a = inside(in[j].position), b = inside(in[i].position);
        if (a != b) {
            // The ends lie on opposite sides here, so cut never divides by zero. From x = -2 to x
            // = 6 against an edge at 0, t is 2 / 8 = 0.25. The crossing goes in before the corner
            // to keep the outline in order.
            float t = cut(in[j].position, in[i].position);
            out.push_back({in[j].position + (in[i].position - in[j].position) * t,
                           in[j].texel + (in[i].texel - in[j].texel) * t});
        }
        if (b) {
            out.push_back(in[i]);
        }
    }
    in.swap(out);
}

Rect toRect(const SDL_Rect& r) {
    return {{static_cast<float>(r.x), static_cast<float>(r.y)},
            {static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)}};
}

// Rectangles that don't overlap give a zero-sized result, which callers recognise with empty().
SDL_Rect meet(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) {
        return {a.x, a.y, 0, 0};
    }
    return r;
}

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

// Shared edges count as inside, so a rectangle is inside an equal one and a later opaque fill
// hides an earlier one with the same bounds.
bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels an upright rectangle with whole-pixel corners fills; empty for any other outline.
SDL_Rect uprightRect(const Vec2* points, int count) {
    if (count != 4) {
        return {};
    }
    // Points 0 and 2 are taken as opposite corners, and the two accepted patterns for points 1 and
    // 3 are the two windings. (10,5), (4,5), (4,2), (10,2) gives x 4, y 2, width 6, height 3.
    float x0 = points[0].x, y0 = points[0].y, x1 = points[2].x, y1 = points[2].y;
    bool upright = (points[1].x == x1 && points[1].y == y0 && points[3].x == x0 && points[3].y == y1) ||
                   (points[1].x == x0 && points[1].y == y1 && points[3].x == x1 && points[3].y == y0);
    bool whole = std::floor(x0) == x0 && std::floor(y0) == y0 && std::floor(x1) == x1 && std::floor(y1) == y1;
    if (!upright || !whole) {
        return {};
    }
    auto px = [](float v) { return static_cast<int>(v); };
    return {px(std::min(x0, x1)), px(std::min(y0, y1)), px(std::fabs(x1 - x0)), px(std::fabs(y1 - y0))};
}

} // namespace

// Clamping comes before the conversion so that a channel outside 0..1 can't wrap around in a byte;
// 0.5 becomes 127.5 and rounds to 128.
SDL_Color GeometryBatch::toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Rounds outwards: x from 1.2 to 3.5 gives 1 and a width of 3. An inverted rectangle gets size
// zero, not a negative one.
SDL_Rect GeometryBatch::covering(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.min.x)), y0 = static_cast<int>(std::floor(r.min.y));
    int x1 = static_cast<int>(std::ceil(r.max.x)), y1 = static_cast<int>(std::ceil(r.max.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Shapes and vertices are emptied together because a shape refers to its corners by index. The
// stats pointer is kept and written to at each later draw, so it must stay valid through the
// frame's submissions. SDL's own clip is switched off because shapes are already cut when
// recorded.
void GeometryBatch::beginFrame(Vec2 targetPixels, DrawStats* stats, bool deferred) {
    stats_ = stats;
    deferred_ = deferred;
    target_ = {{0, 0}, targetPixels};
    clip_ = target_;
    shapes_.clear();
    vertices_.clear();
    submitted_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Applies to shapes recorded from now on; earlier ones were already cut to the clip of their time.
// A rectangle outside the target leaves a zero-sized clip, under which fills are dropped or get
// empty bounds and are skipped by submitFills.
void GeometryBatch::setClip(const Rect& pixels) {
    SDL_Rect whole = meet(covering(pixels), covering(target_));
    clip_ = toRect(whole);
}

void GeometryBatch::clearClip() {
    clip_ = target_;
}

// Recorded in order like any shape, not carried out at once. It counts as opaque whatever the
// colour's alpha, since SDL_RenderClear overwrites instead of blending, so in a deferred frame it
// hides the undrawn shapes before it.
void GeometryBatch::clear(Color color) {
    DrawShape shape;
    shape.kind = DrawShape::Kind::Clear;
    shape.opaque = true;
    shape.color = toSdl(color);
    shape.bounds = covering(target_);
    shape.hides = shape.bounds;
    shape.area = target_.size().x * target_.size().y;
    shapes_.push_back(shape);
}

// Needs at least one corner in corners_, which convex ensures by refusing fewer than three points.
// The bounding box settles shapes wholly outside or inside, so only those crossing the clip's edge
// pay for the four cuts.
bool GeometryBatch::cutToClip() {
    Rect box{corners_[0].position, corners_[0].position};
    for (const Corner& c : corners_) {
        box.min = {std::min(box.min.x, c.position.x), std::min(box.min.y, c.position.y)};
        box.max = {std::max(box.max.x, c.position.x), std::max(box.max.y, c.position.y)};
    }
    const Rect& clip = clip_;
    if (box.max.x <= clip.min.x || box.min.x >= clip.max.x || box.max.y <= clip.min.y ||
        box.min.y >= clip.max.y) {
        return false;
    }
    if (box.min.x >= clip.min.x && box.max.x <= clip.max.x && box.min.y >= clip.min.y &&
        box.max.y <= clip.max.y) {
        return true;
    }
    auto atX = [](float x) { return [x](Vec2 a, Vec2 b) { return (x - a.x) / (b.x - a.x); }; };
    auto atY = [](float y) { return [y](Vec2 a, Vec2 b) { return (y - a.y) / (b.y - a.y); }; };
    // Each pass leaves its result in corners_ and uses spare_ as scratch. A pass can add a corner
    // to a convex outline, so a triangle may come out with up to seven.
    clipEdge(
        corners_, spare_, [&](Vec2 p) { return p.x >= clip.min.x; }, atX(clip.min.x));
    clipEdge(
        corners_, spare_, [&](Vec2 p) { return p.x <= clip.max.x; }, atX(clip.max.x));
    clipEdge(
        corners_, spare_, [&](Vec2 p) { return p.y >= clip.min.y; }, atY(clip.min.y));
    clipEdge(
        corners_, spare_, [&](Vec2 p) { return p.y <= clip.max.y; }, atY(clip.max.y));
    return corners_.size() >= 3;
}

// The other outline methods end here. The points must go around a convex outline, in either
// direction, because submitGroup later fans triangles from the first corner.
void GeometryBatch::convex(const Vec2* points, const Vec2* uvs, int count, Color color,
                           const AtlasRegion* region) {
    SDL_Color c = toSdl(color);
    if (count < 3 || c.a == 0) {
        return;
    }
    bool flat = !region || region->empty() || !uvs;
    AtlasRegion r = flat ? atlas_.white() : *region;
    // Flat fills read the middle of the white block, where smooth sampling sees nothing else.
    Vec2 middle{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    corners_.clear();
    for (int i = 0; i < count; ++i) {
        // Positions stay in texels because the atlas may grow before the shape is drawn, which
        // changes the 0..1 coordinates but not the texels. In a region at x 10 with width 20, u =
        // 0.5 gives texel 20.
        Vec2 texel = flat ? middle : Vec2{r.x + uvs[i].x * r.w, r.y + uvs[i].y * r.h};
        corners_.push_back({points[i], texel});
    }
    if (!cutToClip()) {
        return;
    }
    float area = shoelace(corners_);
    if (area <= 0) {
        return;
    }
    DrawShape shape;
    shape.kind = DrawShape::Kind::Fill;
    shape.flat = flat;
    // A picture is never treated as opaque, even with an opaque tint, because its own texels may
    // be see-through.
    shape.opaque = flat && c.a == 255;
    shape.upright = !empty(uprightRect(points, count));
    shape.first = static_cast<uint32_t>(vertices_.size());
    shape.count = static_cast<uint32_t>(corners_.size());
    shape.area = area;
    Rect box{corners_[0].position, corners_[0].position};
    for (const Corner& k : corners_) {
        vertices_.push_back({{k.position.x, k.position.y}, c, {k.texel.x, k.texel.y}});
        box.min = {std::min(box.min.x, k.position.x), std::min(box.min.y, k.position.y)};
        box.max = {std::max(box.max.x, k.position.x), std::max(box.max.y, k.position.y)};
    }
    // A pixel of margin: which edge pixels a polygon takes is the rasteriser's choice.
    box.min -= Vec2{1, 1};
    box.max += Vec2{1, 1};
    // bounds may be larger than what is painted, but hides must not be: markHidden drops a shape
    // when its bounds fit within a later shape's hides. That is why hides comes from the exact
    // rectangle, without the margin, and is cut to the clip.
    shape.bounds = meet(covering(box), covering(clip_));
    if (shape.opaque && shape.upright) {
        shape.hides = meet(uprightRect(points, count), covering(clip_));
    }
    shapes_.push_back(shape);
}

// From x 2.3 to 2.4 both edges round to 2, and the right one is then moved to 3. A width of
// exactly zero stays zero, and convex drops it for having no area.
void GeometryBatch::rect(const Rect& exact, Color color, const AtlasRegion* region, Rect uv) {
    // Whole-pixel edges: SDL may draw an upright quad as a rectangle with its size cut down to whole
    // pixels, which would leave gaps between neighbours that meet at a fraction.
    Rect px{{std::round(exact.min.x), std::round(exact.min.y)},
            {std::round(exact.max.x), std::round(exact.max.y)}};
    // A hairline keeps one pixel rather than vanishing.
    px.max.x = std::max(px.max.x, exact.max.x > exact.min.x ? px.min.x + 1 : px.min.x);
    px.max.y = std::max(px.max.y, exact.max.y > exact.min.y ? px.min.y + 1 : px.min.y);
    Vec2 points[4] = {px.min, {px.max.x, px.min.y}, px.max, {px.min.x, px.max.y}};
    Vec2 uvs[4] = {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}};
    convex(points, uvs, 4, color, region);
}

void GeometryBatch::roundedRect(const Rect& px, float radius, Color color, const AtlasRegion* region) {
    Vec2 size = px.size();
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    // Small radii take the pixel-snapped path; larger ones keep fractional edges. A rectangle with
    // no width or height also leaves here, so the uv divisions below don't meet a zero size.
    if (radius < 0.5f) {
        rect(px, color, region);
        return;
    }
    // A radius of 20 gives 10 steps, so 11 points per corner and 44 in the outline.
    int steps = std::clamp(static_cast<int>(radius / 2), 3, 12);
    points_.clear();
    uvs_.clear();
    // Corner centres clockwise from the top right, each arc turning a quarter (y down).
    const Vec2 centres[4] = {{px.max.x - radius, px.min.y + radius},
                             {px.max.x - radius, px.max.y - radius},
                             {px.min.x + radius, px.max.y - radius},
                             {px.min.x + radius, px.min.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        // With y down, -90 degrees points up, so the first arc starts on the top edge and ends on
        // the right one. The straight sides are simply the edges joining one arc's end to the next
        // arc's start.
        float start = -kPi / 2 + corner * (kPi / 2);
        for (int i = 0; i <= steps; ++i) {
            float a = start + (kPi / 2) * static_cast<float>(i) / steps;
            Vec2 p = centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius;
            points_.push_back(p);
            uvs_.push_back({(p.x - px.min.x) / size.x, (p.y - px.min.y) / size.y});
        }
    }
    convex(points_.data(), uvs_.data(), static_cast<int>(points_.size()), color, region);
}

// One segment per pixel of radius within limits: radius 5 gives 12, 30 gives 30 and 100 gives 48.
// points_ is shared with roundedRect, which works because convex copies the points before
// returning.
void GeometryBatch::disc(Vec2 center, float radius, Color color) {
    int segments = std::clamp(static_cast<int>(radius), 12, 48);
    points_.clear();
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / segments;
        points_.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    convex(points_.data(), nullptr, segments, color);
}

// A deferred frame ignores this because a shape can only be left out while it is still undrawn.
// submitted_ keeps shapes from being drawn twice while they stay listed for shapes().
void GeometryBatch::flush() {
    if (deferred_) {
        return;
    }
    submit(submitted_, shapes_.size());
    submitted_ = shapes_.size();
}

void GeometryBatch::finish() {
    drawRecorded();
}

// In a deferred frame, shapes drawn here are final: an opaque rectangle recorded later can cover
// them but no longer save their cost. Marking therefore starts at submitted_.
void GeometryBatch::drawRecorded() {
    if (deferred_) {
        markHidden(submitted_);
    }
    submit(submitted_, shapes_.size());
    submitted_ = shapes_.size();
}

void GeometryBatch::markHidden(size_t from) {
    // From the last shape back, so that each is checked against the opaque rectangles that come after it.
    hiders_.clear();
    for (size_t i = shapes_.size(); i-- > from;) {
        DrawShape& s = shapes_[i];
        // One rectangle must contain the whole bounds; two that cover the shape only together
        // don't hide it.
        s.hidden = std::any_of(hiders_.begin(), hiders_.end(),
                               [&](const SDL_Rect& r) { return inside(s.bounds, r); });
        // A hidden shape isn't added, since what it would hide already lies within the rectangle
        // hiding it.
        if (!s.hidden && !empty(s.hides)) {
            hiders_.push_back(s.hides);
        }
    }
}

// Fills are gathered only up to the next clear, so sorting them can't carry one across it.
void GeometryBatch::submit(size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
        if (shapes_[i].kind == DrawShape::Kind::Clear) {
            if (!shapes_[i].hidden) {
                submitClear(shapes_[i]);
            }
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < to && shapes_[end].kind == DrawShape::Kind::Fill) {
            ++end;
        }
        submitFills(i, end);
        i = end;
    }
}

void GeometryBatch::submitFills(size_t from, size_t to) {
    // A flat opaque fill goes ahead, without blending, when nothing before it that stays in its
    // place overlaps it: moving it changes no pixel.
    front_.clear();
    stayed_.clear();
    runCount_ = 0;
    // Without an atlas texture, pictures and glyphs are skipped while flat fills are still drawn
    // from their vertex colours.
    bool textured = atlas_.texture() != nullptr;
    for (size_t i = from; i < to; ++i) {
        const DrawShape& s = shapes_[i];
        if (s.hidden || empty(s.bounds) || (!s.flat && !textured)) {
            continue;
        }
        // Take opaque A, see-through B over A, opaque C over B and opaque D elsewhere: A and D go
        // to the front, B and C stay. Opaque fills that overlap each other may both go ahead,
        // since the front group keeps their order.
        bool ahead = s.opaque && stayed_.size() <= kMostStayed &&
                     std::none_of(stayed_.begin(), stayed_.end(),
                                  [&](const SDL_Rect& r) { return SDL_HasIntersection(&r, &s.bounds); });
        if (ahead) {
            front_.push_back(static_cast<uint32_t>(i));
        } else {
            placeInRun(static_cast<uint32_t>(i));
            stayed_.push_back(s.bounds);
        }
    }
    submitGroup(front_, true);
    for (size_t r = 0; r < runCount_; ++r) {
        submitGroup(runs_[r].shapes, false, textured && runs_[r].textured);
    }
}

GeometryBatch::Paint GeometryBatch::paintOf(const DrawShape& s) {
    if (!s.flat) {
        return Paint::Textured;
    }
    // Opaque fills and upright rectangles come out the same either way.
    return s.opaque || s.upright ? Paint::Either : Paint::Untextured;
}

// Say glyph A opens run 0 and a see-through disc B opens run 1. Glyph C overlapping B can't go
// before run 1 and needs the texture, so it opens run 2, while a glyph overlapping nothing still
// joins run 0.
void GeometryBatch::placeInRun(uint32_t index) {
    const DrawShape& s = shapes_[index];
    size_t earliest = 0;
    size_t looked = 0;
    // Searches from the newest run back and stops at the first overlap. The shape may join that
    // same run, because it is appended after the shape it overlaps.
    for (size_t r = runCount_; r-- > 0;) {
        const std::vector<uint32_t>& run = runs_[r].shapes;
        // Past a few hundred shapes, assume an overlap rather than compare with every one.
        bool overlaps = looked > kMostStayed || std::any_of(run.begin(), run.end(), [&](uint32_t t) {
                            return SDL_HasIntersection(&shapes_[t].bounds, &s.bounds);
                        });
        looked += run.size();
        if (overlaps) {
            earliest = r;
            break;
        }
    }
    Paint paint = paintOf(s);
    for (size_t r = earliest; r < runCount_; ++r) {
        if (paint == Paint::Either || runs_[r].textured == (paint == Paint::Textured)) {
            runs_[r].shapes.push_back(index);
            return;
        }
    }
    // Runs beyond runCount_ are left from earlier submissions and reused with their memory, so
    // their shape list is cleared before use.
    if (runCount_ == runs_.size()) {
        runs_.emplace_back();
    }
    Run& run = runs_[runCount_++];
    run.textured = paint != Paint::Untextured;
    run.shapes.clear();
    run.shapes.push_back(index);
}

void GeometryBatch::submitGroup(const std::vector<uint32_t>& group, bool opaque, bool textured) {
    call_.clear();
    indices_.clear();
    float pixels = 0;
    // Read at submission, so shapes recorded before the atlas grew are scaled by its present size.
    float scale = 1.0f / static_cast<float>(atlas_.size());
    for (uint32_t index : group) {
        const DrawShape& s = shapes_[index];
        if (call_.size() + s.count > kCallVertices) {
            drawCall(opaque, pixels, textured);
            pixels = 0;
        }
        int base = static_cast<int>(call_.size());
        for (uint32_t k = 0; k < s.count; ++k) {
            SDL_Vertex v = vertices_[s.first + k];
            v.tex_coord.x *= scale;
            v.tex_coord.y *= scale;
            call_.push_back(v);
        }
        // Fans triangles from the shape's first corner: five corners at base 100 give
        // (100,101,102), (100,102,103) and (100,103,104).
        for (int k = 1; k + 1 < static_cast<int>(s.count); ++k) {
            indices_.insert(indices_.end(), {base, base + k, base + k + 1});
        }
        pixels += s.area;
    }
    drawCall(opaque, pixels, textured);
}

// SDL_RenderGeometry blends by the texture's mode when there is one and by the renderer's
// otherwise, so both are set. The lists are emptied afterwards because submitGroup goes on filling
// them after a split.
void GeometryBatch::drawCall(bool opaque, float pixels, bool textured) {
    if (indices_.empty()) {
        return;
    }
    SDL_Texture* texture = textured ? atlas_.texture() : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, call_.data(), static_cast<int>(call_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    if (stats_) {
        ++stats_->geometry;
        stats_->filledPixels += pixels;
    }
    call_.clear();
    indices_.clear();
}

void GeometryBatch::submitClear(const DrawShape& s) {
    SDL_SetRenderDrawColor(renderer_, s.color.r, s.color.g, s.color.b, s.color.a);
    SDL_RenderClear(renderer_);
    if (stats_) {
        ++stats_->clears;
        stats_->filledPixels += s.area;
    }
}

} // namespace lf
