#include "app/window/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

#include "app/window/DrawStats.hpp"

namespace lf {

namespace {

constexpr size_t kFlushVertices = 60000;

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

} // namespace

float GeometryBatch::areaInside(const Vec2* points, int count) {
    const Rect& clip = clip_;
    Rect box{points[0], points[0]};
    for (int i = 1; i < count; ++i) {
        box.min = {std::min(box.min.x, points[i].x), std::min(box.min.y, points[i].y)};
        box.max = {std::max(box.max.x, points[i].x), std::max(box.max.y, points[i].y)};
    }
    if (box.max.x <= clip.min.x || box.min.x >= clip.max.x || box.max.y <= clip.min.y ||
        box.min.y >= clip.max.y) {
        return 0;
    }
    std::vector<Vec2>& scratch = clipped_;
    std::vector<Vec2>& other = clipSpare_;
    scratch.assign(points, points + count);
    if (box.min.x < clip.min.x || box.max.x > clip.max.x || box.min.y < clip.min.y ||
        box.max.y > clip.max.y) {
        clipEdge(
            scratch, other, [&](Vec2 p) { return p.x >= clip.min.x; },
            [&](Vec2 a, Vec2 b) { return atX(a, b, clip.min.x); });
        clipEdge(
            scratch, other, [&](Vec2 p) { return p.x <= clip.max.x; },
            [&](Vec2 a, Vec2 b) { return atX(a, b, clip.max.x); });
        clipEdge(
            scratch, other, [&](Vec2 p) { return p.y >= clip.min.y; },
            [&](Vec2 a, Vec2 b) { return atY(a, b, clip.min.y); });
        clipEdge(
            scratch, other, [&](Vec2 p) { return p.y <= clip.max.y; },
            [&](Vec2 a, Vec2 b) { return atY(a, b, clip.max.y); });
        if (scratch.size() < 3) {
            return 0;
        }
    }
    return shoelace(scratch);
}

void GeometryBatch::beginFrame(Vec2 targetPixels, DrawStats* stats) {
    flush();
    stats_ = stats;
    target_ = {{0, 0}, targetPixels};
    clip_ = target_;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void GeometryBatch::setClip(const Rect& pixels) {
    flush();
    SDL_Rect whole = covering(pixels);
    clip_ = toRect(whole);
    clip_.min = {std::max(clip_.min.x, target_.min.x), std::max(clip_.min.y, target_.min.y)};
    clip_.max = {std::max(clip_.min.x, std::min(clip_.max.x, target_.max.x)),
                 std::max(clip_.min.y, std::min(clip_.max.y, target_.max.y))};
    SDL_RenderSetClipRect(renderer_, &whole);
}

void GeometryBatch::clearClip() {
    flush();
    clip_ = target_;
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void GeometryBatch::clear(Color color) {
    flush();
    SDL_Color c = toSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    if (stats_) {
        ++stats_->clears;
        stats_->filledPixels += target_.size().x * target_.size().y;
    }
}

void GeometryBatch::copy(SDL_Texture* texture, const Rect& pixels) {
    Vec2 corners[4] = {pixels.min, {pixels.max.x, pixels.min.y}, pixels.max, {pixels.min.x, pixels.max.y}};
    float area = areaInside(corners, 4);
    if (!texture || area <= 0) {
        return;
    }
    flush();
    SDL_FRect dst{pixels.min.x, pixels.min.y, pixels.size().x, pixels.size().y};
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    if (stats_) {
        ++stats_->copies;
        stats_->filledPixels += area;
    }
}

SDL_Color GeometryBatch::toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Rect GeometryBatch::covering(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.min.x)), y0 = static_cast<int>(std::floor(r.min.y));
    int x1 = static_cast<int>(std::ceil(r.max.x)), y1 = static_cast<int>(std::ceil(r.max.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GeometryBatch::convex(const Vec2* points, const Vec2* uvs, int count, Color color,
                           SDL_Texture* texture) {
    SDL_Color c = toSdl(color);
    if (count < 3 || c.a == 0) {
        return;
    }
    float area = areaInside(points, count);
    if (area <= 0) {
        return;
    }
    if (texture != texture_ || vertices_.size() > kFlushVertices) {
        flush();
        texture_ = texture;
    }
    pendingPixels_ += area;
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < count; ++i) {
        Vec2 uv = uvs ? uvs[i] : Vec2{};
        vertices_.push_back({{points[i].x, points[i].y}, c, {uv.x, uv.y}});
    }
    for (int i = 1; i + 1 < count; ++i) {
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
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
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        if (stats_) {
            ++stats_->geometry;
            stats_->filledPixels += pendingPixels_;
        }
    }
    pendingPixels_ = 0;
    vertices_.clear();
    indices_.clear();
}

} // namespace lf
