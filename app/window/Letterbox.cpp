/*
 * Computes one uniform scale and a centred content rectangle at construction, then derives every
 * conversion from them. Window points are first stretched to output pixels and then take the same
 * inverse mapping as pixels do.
 */
#include "app/window/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace lf {

Letterbox::Letterbox(Vec2 outputPixels, Vec2 contentUnits) : output_(outputPixels), units_(contentUnits) {
    // A zero scale would break the division in toCanvas, so an empty output or content falls back
    // to a scale of 1.
    if (units_.x <= 0 || units_.y <= 0 || output_.x <= 0 || output_.y <= 0) {
        scale_ = 1;
        content_ = {{0, 0}, output_};
        return;
    }
    // The smaller ratio lets both sides fit: 500 x 800 units in 1000 x 2000 pixels gives min(2,
    // 2.5) = 2, a content of 1000 x 1600 and bands of 200 above and below.
    scale_ = std::min(output_.x / units_.x, output_.y / units_.y);
    Vec2 size = units_ * scale_;
    // Whole-pixel bars keep the content's edges crisp.
    Vec2 origin{std::floor((output_.x - size.x) * 0.5f), std::floor((output_.y - size.y) * 0.5f)};
    content_ = {origin, origin + size};
}

Vec2 Letterbox::toPixels(Vec2 canvas) const {
    return {content_.min.x + canvas.x * scale_, content_.min.y + (units_.y - canvas.y) * scale_};
}

Vec2 Letterbox::toCanvas(Vec2 pixel) const {
    return {(pixel.x - content_.min.x) / scale_, units_.y - (pixel.y - content_.min.y) / scale_};
}

Rect Letterbox::toPixels(const Rect& canvas) const {
    // The y flip turns the canvas's top edge, max.y, into the smaller pixel y.
    Vec2 topLeft = toPixels(Vec2{canvas.min.x, canvas.max.y});
    Vec2 bottomRight = toPixels(Vec2{canvas.max.x, canvas.min.y});
    return {topLeft, bottomRight};
}

Letterbox::Sides Letterbox::edgesOf(const Rect& canvas) const {
    // Half a canvas unit: layouts place edge-to-edge backgrounds exactly, animations rarely stop there.
    constexpr float kHair = 0.5f;
    auto on = [](float a, float b) { return std::fabs(a - b) <= kHair; };
    return {on(canvas.min.x, 0), on(canvas.max.x, units_.x), on(canvas.max.y, units_.y), on(canvas.min.y, 0)};
}

Rect Letterbox::extend(Rect pixels, Sides sides) const {
    if (sides.left) {
        pixels.min.x = 0;
    }
    if (sides.right) {
        pixels.max.x = output_.x;
    }
    if (sides.top) {
        pixels.min.y = 0;
    }
    if (sides.bottom) {
        pixels.max.y = output_.y;
    }
    return pixels;
}

Vec2 Letterbox::windowToCanvas(Vec2 windowPoint, Vec2 windowSize) const {
    // A window without size keeps a ratio of 1 rather than dividing by zero.
    Vec2 ratio{windowSize.x > 0 ? output_.x / windowSize.x : 1,
               windowSize.y > 0 ? output_.y / windowSize.y : 1};
    return toCanvas({windowPoint.x * ratio.x, windowPoint.y * ratio.y});
}

} // namespace lf
