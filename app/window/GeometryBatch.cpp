#include "app/window/GeometryBatch.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

namespace {
constexpr size_t kFlushVertices = 60000;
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
    if (count < 3 || color.a <= 0) {
        return;
    }
    if (texture != texture_ || vertices_.size() > kFlushVertices) {
        flush();
        texture_ = texture;
    }
    SDL_Color c = toSdl(color);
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
    }
    vertices_.clear();
    indices_.clear();
}

} // namespace lf
