/*
 * Fits a string into a pixel box and hands its glyphs to the batch. layout() asks the cache for
 * the string, retries at smaller sizes while it overflows, and records the chosen image with its
 * place. draw() then offsets the glyphs from that place. The layout borrows the cache's image, so
 * draw it before the cache is used in a way that ends the image's life.
 */
#include "app/window/TextPainter.hpp"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "app/window/GeometryBatch.hpp"

namespace lf {

namespace {
constexpr int kFitAttempts = 4;
}

TextLayout TextPainter::layout(const std::string& text, const Rect& box, float pixelSize, bool bold,
                               TextAlign align) {
    TextLayout out;
    Vec2 room = box.size();
    if (text.empty() || room.x < 1 || room.y < 1) {
        return out;
    }
    int size = std::max(TextCache::kMinPixelSize, static_cast<int>(std::lround(pixelSize)));
    const TextImage* t = cache_.get(text, size, bold, align);
    for (int attempt = 0; attempt < kFitAttempts && t && size > TextCache::kMinPixelSize; ++attempt) {
        float fit = std::min(room.x / t->width, room.y / t->height);
        if (fit >= 1) {
            break;
        }
        // Glyph widths do not scale exactly with size, so the first guess may need another step.
        int smaller = std::min(size - 1, static_cast<int>(std::floor(size * fit)));
        size = std::max(TextCache::kMinPixelSize, smaller);
        t = cache_.get(text, size, bold, align);
    }
    if (!t) {
        return out;
    }
    float x = box.min.x;
    if (align == TextAlign::Center) {
        x = box.min.x + (room.x - t->width) * 0.5f;
    } else if (align == TextAlign::Right) {
        x = box.max.x - t->width;
    }
    float y = box.min.y + (room.y - t->height) * 0.5f;
    // Glyph offsets are whole numbers, so a rounded origin puts the glyphs on whole pixels.
    Vec2 origin{std::round(x), std::round(y)};
    out.image = t;
    out.pixels = {origin, origin + Vec2{static_cast<float>(t->width), static_cast<float>(t->height)}};
    out.pixelSize = size;
    return out;
}

void TextPainter::draw(const TextLayout& layout, Color color) {
    if (!layout.image || color.a <= 0) {
        return;
    }
    for (const PlacedGlyph& g : layout.image->glyphs) {
        Vec2 at = layout.pixels.min + Vec2{static_cast<float>(g.x), static_cast<float>(g.y)};
        batch_.picture({at, at + Vec2{static_cast<float>(g.region.w), static_cast<float>(g.region.h)}},
                       g.region, color);
    }
}

} // namespace lf
