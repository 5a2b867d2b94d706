#include "app/window/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/DrawStats.hpp"

namespace lf {

namespace {

constexpr size_t kGroupVertices = 60000;

float shoelace(const std::vector<Vec2>& points) {
    float twice = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        twice += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    return std::fabs(twice) * 0.5f;
}

// Keeps the part of a polygon on the inner side of one edge of the clip (Sutherland-Hodgman).
template <typename Inside, typename Cut>
void clipEdge(std::vector<Vec2>& in, std::vector<Vec2>& out, Inside inside, Cut cut) {
    out.clear();
    for (size_t i = 0, j = in.size() - 1; i < in.size(); j = i++) {
        bool a = inside(in[j]), b = inside(in[i]);
        if (a != b) {
            out.push_back(cut(in[j], in[i]));
        }
        if (b) {
            out.push_back(in[i]);
        }
    }
    in.swap(out);
}

Vec2 atX(Vec2 a, Vec2 b, float x) {
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

Vec2 atY(Vec2 a, Vec2 b, float y) {
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

Rect toRect(const SDL_Rect& r) {
    return {{static_cast<float>(r.x), static_cast<float>(r.y)},
            {static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)}};
}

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

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// The pixels an upright rectangle with whole-pixel corners fills; empty for any other outline.
SDL_Rect uprightRect(const Vec2* points, int count) {
    if (count != 4) {
        return {};
    }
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

SDL_Color GeometryBatch::toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Rect GeometryBatch::covering(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.min.x)), y0 = static_cast<int>(std::floor(r.min.y));
    int x1 = static_cast<int>(std::ceil(r.max.x)), y1 = static_cast<int>(std::ceil(r.max.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

float GeometryBatch::areaInside(const Vec2* points, int count, const Rect& clip) {
    Rect box{points[0], points[0]};
    for (int i = 1; i < count; ++i) {
        box.min = {std::min(box.min.x, points[i].x), std::min(box.min.y, points[i].y)};
        box.max = {std::max(box.max.x, points[i].x), std::max(box.max.y, points[i].y)};
    }
    if (box.max.x <= clip.min.x || box.min.x >= clip.max.x || box.max.y <= clip.min.y ||
        box.min.y >= clip.max.y) {
        return 0;
    }
    std::vector<Vec2>& outline = clipped_;
    std::vector<Vec2>& spare = clipSpare_;
    outline.assign(points, points + count);
    if (box.min.x < clip.min.x || box.max.x > clip.max.x || box.min.y < clip.min.y ||
        box.max.y > clip.max.y) {
        clipEdge(
            outline, spare, [&](Vec2 p) { return p.x >= clip.min.x; },
            [&](Vec2 a, Vec2 b) { return atX(a, b, clip.min.x); });
        clipEdge(
            outline, spare, [&](Vec2 p) { return p.x <= clip.max.x; },
            [&](Vec2 a, Vec2 b) { return atX(a, b, clip.max.x); });
        clipEdge(
            outline, spare, [&](Vec2 p) { return p.y >= clip.min.y; },
            [&](Vec2 a, Vec2 b) { return atY(a, b, clip.min.y); });
        clipEdge(
            outline, spare, [&](Vec2 p) { return p.y <= clip.max.y; },
            [&](Vec2 a, Vec2 b) { return atY(a, b, clip.max.y); });
        if (outline.size() < 3) {
            return 0;
        }
    }
    return shoelace(outline);
}

float GeometryBatch::areaInside(const SDL_Vertex* vertices, int count, const Rect& clip) {
    outline_.clear();
    for (int i = 0; i < count; ++i) {
        outline_.push_back({vertices[i].position.x, vertices[i].position.y});
    }
    return areaInside(outline_.data(), count, clip);
}

void GeometryBatch::beginFrame(Vec2 targetPixels, DrawStats* stats, bool deferred) {
    stats_ = stats;
    deferred_ = deferred;
    target_ = {{0, 0}, targetPixels};
    clip_ = target_;
    sdlClip_ = covering(target_);
    shapes_.clear();
    vertices_.clear();
    submitted_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void GeometryBatch::setClip(const Rect& pixels) {
    SDL_Rect whole = meet(covering(pixels), covering(target_));
    clip_ = toRect(whole);
}

void GeometryBatch::clearClip() {
    clip_ = target_;
}

void GeometryBatch::record(DrawShape shape) {
    shape.clip = covering(clip_);
    shapes_.push_back(shape);
}

void GeometryBatch::clear(Color color) {
    DrawShape shape;
    shape.kind = DrawShape::Kind::Clear;
    shape.opaque = true;
    shape.color = toSdl(color);
    shape.bounds = covering(target_);
    shape.hides = shape.bounds;
    Rect keep = clip_;
    clip_ = target_;
    record(shape);
    clip_ = keep;
}

void GeometryBatch::copy(SDL_Texture* texture, const Rect& pixels, Color tint) {
    SDL_Color c = toSdl(tint);
    Vec2 corners[4] = {pixels.min, {pixels.max.x, pixels.min.y}, pixels.max, {pixels.min.x, pixels.max.y}};
    if (!texture || c.a == 0 || areaInside(corners, 4, clip_) <= 0) {
        return;
    }
    DrawShape shape;
    shape.kind = DrawShape::Kind::Copy;
    shape.texture = texture;
    shape.color = c;
    shape.destination = {pixels.min.x, pixels.min.y, pixels.size().x, pixels.size().y};
    shape.bounds = meet(covering(pixels), covering(clip_));
    record(shape);
}

void GeometryBatch::convex(const Vec2* points, const Vec2* uvs, int count, Color color,
                           SDL_Texture* texture) {
    SDL_Color c = toSdl(color);
    if (count < 3 || c.a == 0 || areaInside(points, count, clip_) <= 0) {
        return;
    }
    DrawShape shape;
    shape.kind = DrawShape::Kind::Fill;
    shape.texture = texture;
    shape.opaque = !texture && c.a == 255;
    shape.first = static_cast<uint32_t>(vertices_.size());
    shape.count = static_cast<uint32_t>(count);
    Rect box{points[0], points[0]};
    for (int i = 0; i < count; ++i) {
        Vec2 uv = uvs ? uvs[i] : Vec2{};
        vertices_.push_back({{points[i].x, points[i].y}, c, {uv.x, uv.y}});
        box.min = {std::min(box.min.x, points[i].x), std::min(box.min.y, points[i].y)};
        box.max = {std::max(box.max.x, points[i].x), std::max(box.max.y, points[i].y)};
    }
    // A pixel of margin: which edge pixels a polygon takes is the rasteriser's choice.
    box.min -= Vec2{1, 1};
    box.max += Vec2{1, 1};
    shape.bounds = meet(covering(box), covering(clip_));
    if (shape.opaque) {
        shape.hides = meet(uprightRect(points, count), covering(clip_));
    }
    record(shape);
}

void GeometryBatch::rect(const Rect& exact, Color color, SDL_Texture* texture, Rect uv) {
    // Whole-pixel edges: SDL may draw an upright quad as a rectangle with its size cut down to whole
    // pixels, which would leave gaps between neighbours that meet at a fraction.
    Rect px{{std::round(exact.min.x), std::round(exact.min.y)},
            {std::round(exact.max.x), std::round(exact.max.y)}};
    // A hairline keeps one pixel rather than vanishing.
    px.max.x = std::max(px.max.x, exact.max.x > exact.min.x ? px.min.x + 1 : px.min.x);
    px.max.y = std::max(px.max.y, exact.max.y > exact.min.y ? px.min.y + 1 : px.min.y);
    Vec2 points[4] = {px.min, {px.max.x, px.min.y}, px.max, {px.min.x, px.max.y}};
    Vec2 uvs[4] = {uv.min, {uv.max.x, uv.min.y}, uv.max, {uv.min.x, uv.max.y}};
    convex(points, uvs, 4, color, texture);
}

void GeometryBatch::roundedRect(const Rect& px, float radius, Color color, SDL_Texture* texture) {
    Vec2 size = px.size();
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    if (radius < 0.5f) {
        rect(px, color, texture);
        return;
    }
    int steps = std::clamp(static_cast<int>(radius / 2), 3, 12);
    points_.clear();
    uvs_.clear();
    // Corner centres clockwise from the top right, each arc turning a quarter (y down).
    const Vec2 centres[4] = {{px.max.x - radius, px.min.y + radius},
                             {px.max.x - radius, px.max.y - radius},
                             {px.min.x + radius, px.max.y - radius},
                             {px.min.x + radius, px.min.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -kPi / 2 + corner * (kPi / 2);
        for (int i = 0; i <= steps; ++i) {
            float a = start + (kPi / 2) * static_cast<float>(i) / steps;
            Vec2 p = centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius;
            points_.push_back(p);
            uvs_.push_back({(p.x - px.min.x) / size.x, (p.y - px.min.y) / size.y});
        }
    }
    convex(points_.data(), uvs_.data(), static_cast<int>(points_.size()), color, texture);
}

void GeometryBatch::disc(Vec2 center, float radius, Color color) {
    int segments = std::clamp(static_cast<int>(radius), 12, 48);
    points_.clear();
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / segments;
        points_.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    convex(points_.data(), nullptr, segments, color);
}

void GeometryBatch::flush() {
    if (deferred_) {
        return;
    }
    submit(submitted_, shapes_.size());
    submitted_ = shapes_.size();
}

void GeometryBatch::finish() {
    markHidden();
    submit(submitted_, shapes_.size());
    submitted_ = shapes_.size();
    SDL_RenderSetClipRect(renderer_, nullptr);
    sdlClip_ = covering(target_);
}

void GeometryBatch::markHidden() {
    // From the last shape back, so that each is checked against the opaque rectangles that come after it.
    hiders_.clear();
    for (size_t i = shapes_.size(); i-- > submitted_;) {
        DrawShape& s = shapes_[i];
        s.hidden = std::any_of(hiders_.begin(), hiders_.end(),
                               [&](const SDL_Rect& r) { return inside(s.bounds, r); });
        if (!s.hidden && !empty(s.hides)) {
            hiders_.push_back(s.hides);
        }
    }
}

void GeometryBatch::setSdlClip(const SDL_Rect& clip) {
    if (sameRect(clip, sdlClip_)) {
        return;
    }
    sdlClip_ = clip;
    SDL_RenderSetClipRect(renderer_, &clip);
}

void GeometryBatch::submit(size_t from, size_t to) {
    size_t i = from;
    while (i < to) {
        const DrawShape& s = shapes_[i];
        if (s.hidden || empty(s.clip) || empty(s.bounds)) {
            ++i;
            continue;
        }
        if (s.kind == DrawShape::Kind::Clear) {
            submitClear(s);
            ++i;
            continue;
        }
        if (s.kind == DrawShape::Kind::Copy) {
            submitCopy(s);
            ++i;
            continue;
        }
        // The run of fills that can share this one's call; hidden shapes do not break it.
        size_t end = i + 1;
        for (; end < to; ++end) {
            const DrawShape& n = shapes_[end];
            if (n.hidden) {
                continue;
            }
            if (n.kind != DrawShape::Kind::Fill || n.texture != s.texture || n.opaque != s.opaque ||
                !sameRect(n.clip, s.clip) || n.first + n.count - s.first > kGroupVertices) {
                break;
            }
        }
        submitFills(i, end);
        i = end;
    }
}

void GeometryBatch::submitFills(size_t from, size_t to) {
    const DrawShape& lead = shapes_[from];
    const SDL_Rect& clip = lead.clip;
    Rect clipArea = toRect(clip);
    indices_.clear();
    float pixels = 0;
    for (size_t i = from; i < to; ++i) {
        const DrawShape& s = shapes_[i];
        if (s.hidden) {
            continue;
        }
        int base = static_cast<int>(s.first - lead.first);
        for (int k = 1; k + 1 < static_cast<int>(s.count); ++k) {
            indices_.insert(indices_.end(), {base, base + k, base + k + 1});
        }
        if (stats_) {
            pixels += areaInside(vertices_.data() + s.first, static_cast<int>(s.count), clipArea);
        }
    }
    if (indices_.empty()) {
        return;
    }
    const DrawShape& last = shapes_[to - 1];
    setSdlClip(clip);
    SDL_SetRenderDrawBlendMode(renderer_, lead.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, lead.texture, vertices_.data() + lead.first,
                       static_cast<int>(last.first + last.count - lead.first), indices_.data(),
                       static_cast<int>(indices_.size()));
    if (stats_) {
        ++stats_->geometry;
        stats_->filledPixels += pixels;
    }
}

void GeometryBatch::submitCopy(const DrawShape& s) {
    const SDL_Rect& clip = s.clip;
    setSdlClip(clip);
    SDL_SetTextureColorMod(s.texture, s.color.r, s.color.g, s.color.b);
    SDL_SetTextureAlphaMod(s.texture, s.color.a);
    SDL_RenderCopyF(renderer_, s.texture, nullptr, &s.destination);
    if (stats_) {
        const SDL_FRect& d = s.destination;
        Vec2 corners[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
        ++stats_->copies;
        stats_->filledPixels += areaInside(corners, 4, toRect(clip));
    }
}

void GeometryBatch::submitClear(const DrawShape& s) {
    SDL_SetRenderDrawColor(renderer_, s.color.r, s.color.g, s.color.b, s.color.a);
    SDL_RenderClear(renderer_);
    if (stats_) {
        ++stats_->clears;
        stats_->filledPixels += target_.size().x * target_.size().y;
    }
}

} // namespace lf
