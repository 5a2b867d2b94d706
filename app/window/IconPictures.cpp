/*
 * Rasterises small flat pictures by point sampling: a name picks a builder function, the builder
 * returns a list of layers, and each pixel tests its sample points against those layers from the
 * last back to the first. Shapes are closures over unit-square coordinates, so one list serves
 * whatever pixel size is asked for. drawOnSquare runs draw at a reduced size and blends the result
 * over a solid ground. Only the name table is kept between calls; layers and pixels are made anew
 * on each draw.
 */
#include "app/window/IconPictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace lf {

namespace {

// Icons are drawn in a unit square, x to the right and y down, as layers painted in order: each
// layer is a shape (inside or not) and its colour.
struct Point {
    float x, y;
};
using Shape = std::function<bool(Point)>;
// The position in the list is the depth: where two layers cover the same point, the later one
// shows.
struct Layer {
    Shape inside;
    uint32_t rgb;
};
using Layers = std::vector<Layer>;

// Samples along each side of a pixel, so 16 in all. Alpha therefore moves in steps of about 16:
// one covered sample gives 15, two give 31, all sixteen give 255.
constexpr int kSubsamples = 4;

// Squared distances are compared, which spares a square root for each sample. A point exactly on
// the rim counts as inside.
Shape circle(Point c, float r) {
    return [=](Point p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; };
}

// Both circles include their rim, so a point exactly at the inner radius belongs to the hole and
// is left out.
Shape ring(Point c, float outer, float inner) {
    Shape big = circle(c, outer), small = circle(c, inner);
    return [=](Point p) { return big(p) && !small(p); };
}

// All four edges are inclusive, so boxes that share an edge leave no gap between them. The corners
// must come in ascending order; with x0 above x1 no point is inside.
Shape box(float x0, float y0, float x1, float y1) {
    return [=](Point p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
}

// A convex or concave polygon by the even-odd rule.
Shape polygon(std::vector<Point> points) {
    // The closure owns the points, so the shape stays valid after the builder that listed them has
    // returned.
    return [points = std::move(points)](Point p) {
        bool in = false;
        // j trails i by one and starts at the last point, so the edge that closes the outline is
        // tested too. With no points the loop never runs and nothing is inside.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Counts the edges crossed by a ray going right from p. For the edge (0,0) to (1,1)
            // and p = (0.2, 0.5) the crossing is at x = 0.5, so it counts. A horizontal edge fails
            // the first test, which also keeps the divisor from being zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                in = !in;
            }
        }
        return in;
    };
}

// A bar from one point to another, of the given half width.
Shape bar(Point from, Point to, float halfWidth) {
    // The two ends must differ, since the length is divided by below.
    float dx = to.x - from.x, dy = to.y - from.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // The direction turned by a quarter and scaled to the half width. From (0,0) to (1,0) with
    // half width 0.1 this is (0, 0.1), so the corners lie at y = 0.1 and y = -0.1.
    float nx = -dy / length * halfWidth, ny = dx / length * halfWidth;
    return polygon({{from.x + nx, from.y + ny},
                    {to.x + nx, to.y + ny},
                    {to.x - nx, to.y - ny},
                    {from.x - nx, from.y - ny}});
}

// The operands are captured by value, so combined shapes can be nested and reused freely.
Shape both(Shape a, Shape b) {
    return [=](Point p) { return a(p) && b(p); };
}

Shape either(Shape a, Shape b) {
    return [=](Point p) { return a(p) || b(p); };
}

// A knight's helmet: dome, visor slot, cheek guards and a crest.
Layers heroes() {
    // The upper half of a circle of radius 0.3 on a box from 0.2 to 0.8: both are 0.6 wide at y =
    // 0.5, so the sides run on without a step.
    Shape dome = either(both(circle({0.5f, 0.5f}, 0.3f), box(0, 0, 1, 0.5f)), box(0.2f, 0.5f, 0.8f, 0.8f));
    // The crest comes first so that the dark disc hides its foot. The disc's radius is 0.36
    // against the dome's 0.3, which leaves a dark outline around the top.
    return {{bar({0.5f, 0.22f}, {0.62f, 0.08f}, 0.06f), 0xE84855},
            {circle({0.5f, 0.5f}, 0.36f), 0x1B2238},
            {dome, 0xC9D3E6},
            {both(dome, box(0.2f, 0.2f, 0.38f, 0.8f)), 0xA6B3CC},
            {box(0.27f, 0.48f, 0.73f, 0.56f), 0x1B2238},
            {box(0.46f, 0.56f, 0.54f, 0.8f), 0x1B2238},
            {circle({0.6f, 0.32f}, 0.04f), 0xFFFFFF}};
}

// Two crossed swords: blades, guards and grips.
Layers battle() {
    Layers layers;
    for (int side = 0; side < 2; ++side) {
        // Side 1 reflects x about the middle, so a blade from 0.2 to 0.72 runs from 0.8 to 0.28.
        // Its layers are added second and so lie on top at the crossing.
        auto mirror = [side](Point p) { return side ? Point{1 - p.x, p.y} : p; };
        layers.push_back({bar(mirror({0.2f, 0.16f}), mirror({0.72f, 0.68f}), 0.055f), 0xE6ECF5});
        layers.push_back({bar(mirror({0.2f, 0.16f}), mirror({0.72f, 0.68f}), 0.018f), 0xA9B5C8});
        layers.push_back({bar(mirror({0.58f, 0.78f}), mirror({0.82f, 0.54f}), 0.045f), 0xF2B632});
        layers.push_back({bar(mirror({0.72f, 0.68f}), mirror({0.86f, 0.82f}), 0.04f), 0x7A4A26});
        layers.push_back({circle(mirror({0.88f, 0.84f}), 0.055f), 0xF2B632});
    }
    return layers;
}

// A trophy cup on a stem and a plinth.
Layers rank() {
    // The bowl is reused for the shaded right part, which keeps the shade within its outline. The
    // handles are painted before it, so it covers their inner halves.
    Shape bowl = both(circle({0.5f, 0.3f}, 0.3f), box(0.2f, 0.16f, 0.8f, 1));
    return {{ring({0.2f, 0.34f}, 0.13f, 0.07f), 0xD99A1E},
            {ring({0.8f, 0.34f}, 0.13f, 0.07f), 0xD99A1E},
            {either(bowl, box(0.2f, 0.14f, 0.8f, 0.3f)), 0xF7C531},
            {both(bowl, box(0.56f, 0, 1, 1)), 0xD99A1E},
            {polygon({{0.44f, 0.58f}, {0.56f, 0.58f}, {0.6f, 0.74f}, {0.4f, 0.74f}}), 0xD99A1E},
            {box(0.28f, 0.74f, 0.72f, 0.9f), 0x7A4A26},
            {box(0.38f, 0.79f, 0.62f, 0.85f), 0xF7C531},
            {bar({0.3f, 0.2f}, {0.34f, 0.42f}, 0.03f), 0xFFF3C4}};
}

// A gold coin: dark rim, face, a raised inner ring with a star-like mark, a highlight.
Layers coin() {
    Point c{0.5f, 0.5f};
    // Each disc covers the middle of the one before: radius 0.46 under 0.39 leaves a rim 0.07
    // wide. The last layer keeps only the upper left piece of a ring as the highlight.
    return {{circle(c, 0.46f), 0xB9770E},
            {circle(c, 0.39f), 0xF7C531},
            {ring(c, 0.3f, 0.25f), 0xD99A1E},
            {polygon({{0.5f, 0.3f},
                      {0.56f, 0.44f},
                      {0.7f, 0.5f},
                      {0.56f, 0.56f},
                      {0.5f, 0.7f},
                      {0.44f, 0.56f},
                      {0.3f, 0.5f},
                      {0.44f, 0.44f}}),
             0xD99A1E},
            {both(ring(c, 0.37f, 0.32f), box(0, 0, 0.42f, 0.42f)), 0xFFF3C4}};
}

// A cut gem: a crown of facets over a pointed pavilion, in three blues and a glint.
Layers gem() {
    // Neighbouring facets are built from the same named corners, so moving one corner moves every
    // facet that meets there and opens no gap.
    Point l{0.1f, 0.38f}, r{0.9f, 0.38f}, tl{0.28f, 0.16f}, tr{0.72f, 0.16f}, bottom{0.5f, 0.9f};
    Point ml{0.36f, 0.38f}, mr{0.64f, 0.38f}, tm{0.5f, 0.16f};
    return {{polygon({tl, tr, r, bottom, l}), 0x1E6FB8},
            {polygon({tl, tm, ml, l}), 0x7FD8FF},
            {polygon({tm, tr, r, mr}), 0x3FA9F5},
            {polygon({ml, tm, mr}), 0xB5ECFF},
            {polygon({l, ml, bottom}), 0x3FA9F5},
            {polygon({ml, mr, bottom}), 0x7FD8FF},
            {polygon({mr, r, bottom}), 0x1E6FB8},
            {polygon({{0.3f, 0.2f}, {0.38f, 0.2f}, {0.26f, 0.34f}, {0.2f, 0.34f}}), 0xFFFFFF}};
}

// The game's own icon: a lit lantern on a night-blue disc.
Layers lantern() {
    // The posts and the base come after the glass and overlap its edges: the left post spans 0.29
    // to 0.33 while the glass starts at 0.31.
    return {{circle({0.5f, 0.5f}, 0.48f), 0x1B2238},
            {circle({0.5f, 0.53f}, 0.34f), 0x2A3558},
            {ring({0.5f, 0.15f}, 0.08f, 0.045f), 0x8A5A2B},
            {polygon({{0.34f, 0.2f}, {0.66f, 0.2f}, {0.74f, 0.3f}, {0.26f, 0.3f}}), 0x8A5A2B},
            {box(0.31f, 0.3f, 0.69f, 0.76f), 0xF7C531},
            {circle({0.5f, 0.53f}, 0.15f), 0xFFF3C4},
            {polygon({{0.5f, 0.38f}, {0.57f, 0.53f}, {0.5f, 0.62f}, {0.43f, 0.53f}}), 0xFF8A1F},
            {box(0.29f, 0.3f, 0.33f, 0.76f), 0x8A5A2B},
            {box(0.67f, 0.3f, 0.71f, 0.76f), 0x8A5A2B},
            {polygon({{0.26f, 0.76f}, {0.74f, 0.76f}, {0.66f, 0.86f}, {0.34f, 0.86f}}), 0x8A5A2B}};
}

// Built on the first call. The table holds builder functions rather than finished layers, so
// looking up a name constructs no shapes.
const std::map<std::string, std::function<Layers()>>& library() {
    static const std::map<std::string, std::function<Layers()>> kIcons{
        {"icon:heroes", heroes}, {"icon:battle", battle}, {"icon:rank", rank},
        {"icon:coin", coin},     {"icon:gem", gem},       {IconPictures::kGameIcon, lantern},
    };
    return kIcons;
}

// The colour of one pixel of a size-wide square: the top layer of each subsample, averaged with
// straight alpha.
uint32_t pixel(const Layers& layers, int x, int y, int size) {
    float r = 0, g = 0, b = 0;
    int covered = 0;
    for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
            // Samples sit at the centres of a 4 by 4 grid within the pixel: the first is 0.125 of
            // a pixel in from its left and top edges. Dividing by size brings them into the unit
            // square.
            Point p{(static_cast<float>(x) + (sx + 0.5f) / kSubsamples) / static_cast<float>(size),
                    (static_cast<float>(y) + (sy + 0.5f) / kSubsamples) / static_cast<float>(size)};
            // Searching from the back finds the layer painted last, and the search stops there
            // because layers are opaque.
            auto top =
                std::find_if(layers.rbegin(), layers.rend(), [&](const Layer& l) { return l.inside(p); });
            // A sample outside every layer adds neither colour nor coverage, so edge pixels fade
            // out without darkening.
            if (top == layers.rend()) {
                continue;
            }
            ++covered;
            r += static_cast<float>((top->rgb >> 16) & 0xFF);
            g += static_cast<float>((top->rgb >> 8) & 0xFF);
            b += static_cast<float>(top->rgb & 0xFF);
        }
    }
    // Also keeps the averages below from dividing by zero.
    if (covered == 0) {
        return 0;
    }
    // The average is over covered samples, not all sixteen. Eight samples of red 255 sum to 2040
    // and give 255 again, while alpha becomes 8 * 255 / 16 = 127.
    auto channel = [covered](float sum) { return static_cast<uint32_t>(std::lround(sum / covered)); };
    auto alpha = static_cast<uint32_t>(covered * 255 / (kSubsamples * kSubsamples));
    return (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

} // namespace

bool IconPictures::isIcon(const std::string& spriteName) {
    return library().count(spriteName) != 0;
}

std::optional<std::vector<uint32_t>> IconPictures::draw(const std::string& spriteName, int size) {
    auto it = library().find(spriteName);
    if (it == library().end() || size < 1) {
        return std::nullopt;
    }
    Layers layers = it->second();
    // The cast makes the product a size_t multiplication, so it cannot overflow int.
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels[static_cast<size_t>(y) * size + x] = pixel(layers, x, y, size);
        }
    }
    return pixels;
}

std::optional<std::vector<uint32_t>> IconPictures::drawOnSquare(const std::string& spriteName, int size,
                                                                uint32_t groundRgb, float share) {
    if (size < 1) {
        return std::nullopt;
    }
    // The clamp keeps the icon between one pixel and the full side, so the offset below is never
    // negative. A size of 100 with a share of 0.8 gives 80 and an offset of 10.
    int inner = std::clamp(static_cast<int>(std::lround(static_cast<float>(size) * share)), 1, size);
    auto icon = draw(spriteName, inner);
    if (!icon) {
        return std::nullopt;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xFF000000u | (groundRgb & 0xFFFFFFu));
    // An odd remainder leaves its extra pixel on the right and bottom: 10 around 7 gives an offset
    // of 1 and a far margin of 2.
    int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            uint32_t top = (*icon)[static_cast<size_t>(y) * inner + x];
            uint32_t& under = pixels[static_cast<size_t>(y + offset) * size + x + offset];
            uint32_t alpha = top >> 24;
            // Blends one channel in place, with 127 added to round to nearest. Alpha 255 gives
            // exactly the icon's value and alpha 0 exactly the ground's.
            auto mix = [alpha](uint32_t a, uint32_t b, int shift) {
                uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
                return ((ca * alpha + cb * (255 - alpha) + 127) / 255) << shift;
            };
            under = 0xFF000000u | mix(top, under, 16) | mix(top, under, 8) | mix(top, under, 0);
        }
    }
    return pixels;
}

} // namespace lf
