/*
 * Checks how long cached strings live and how a painter fits text into a box. Strings go through
 * the cache to the atlas, and the painter asks the cache for a size that fits before it reports
 * where the text lands. Strings used since beginFrame() are held until the next frame begins, even
 * beyond the capacity, because drawing happens after the whole layout.
 */
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/window/GeometryBatch.hpp"
#include "app/window/GlyphAtlas.hpp"
#include "app/window/TextCache.hpp"
#include "app/window/TextPainter.hpp"
#include "support/SoftwareTarget.hpp"

namespace lf {
namespace {

class TextPainterTest : public testing::Test {
protected:
    // The renderer comes from the target and the atlas is built on it, so this order of members
    // matters.
    test::SoftwareTarget target{64, 64};
    SDL_Renderer* renderer = target.renderer;
    GlyphAtlas atlas{renderer};
};

TEST_F(TextPainterTest, CacheReusesStringsAndStaysWithinItsCapacity) {
    TextCache cache(atlas, 3);
    ASSERT_TRUE(cache.fontsLoaded());
    const TextImage* first = cache.get("coins", 20, false);
    ASSERT_NE(first, nullptr);
    // Getting the same pointer back shows that the string was found and not laid out again.
    EXPECT_EQ(cache.get("coins", 20, false), first);
    EXPECT_NE(cache.get("coins", 20, true), first) << "bold is another entry";
    // With the two coins entries this makes twelve strings for three places. The first pointer is
    // not used after this loop, as its entry may be gone.
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(cache.get(std::to_string(i), 20, false), nullptr);
    }
    EXPECT_EQ(cache.size(), 3u);
    // An empty string has no image, so callers have to allow for null.
    EXPECT_EQ(cache.get("", 20, false), nullptr);
}

TEST_F(TextPainterTest, AFrameKeepsEveryStringItUsesUntilTheNextFrame) {
    // A frame is drawn after all of it is laid out, so none of its textures may go before then.
    TextCache cache(atlas, 2);
    cache.beginFrame();
    std::vector<const TextImage*> used;
    // The counts are noted while the images are known to be valid, then compared after more
    // strings have been added past the capacity.
    std::vector<size_t> glyphs;
    for (const char* text : {"one", "two", "three", "four"}) {
        used.push_back(cache.get(text, 20, false));
        ASSERT_NE(used.back(), nullptr);
        glyphs.push_back(used.back()->glyphs.size());
    }
    EXPECT_EQ(cache.size(), 4u);
    for (size_t i = 0; i < used.size(); ++i) {
        EXPECT_EQ(used[i]->glyphs.size(), glyphs[i]) << "still there to be drawn";
    }
    cache.beginFrame();
    // A fifth string exceeds the capacity of two, and the earlier four are no longer held.
    cache.get("five", 20, false);
    EXPECT_EQ(cache.size(), 2u) << "the last frame's strings go once the next frame is over capacity";
}

TEST_F(TextPainterTest, BiggerSizesMakeBiggerText) {
    TextCache cache(atlas);
    const TextImage* small = cache.get("Stage 3", 16, false);
    const TextImage* large = cache.get("Stage 3", 32, false);
    ASSERT_TRUE(small && large);
    // Twice the size should give about twice the extent; asking for more than one and a half
    // leaves room for rounding in the font.
    EXPECT_GT(large->width, small->width * 3 / 2);
    EXPECT_GT(large->height, small->height * 3 / 2);
}

struct FitCase {
    const char* name;
    std::string text;
    // Width and height in pixels; the test chooses the corner.
    Vec2 box;
    float size;
    TextAlign align;
};

class TextFit : public TextPainterTest, public testing::WithParamInterface<FitCase> {};

TEST_P(TextFit, LaidOutTextStaysInsideItsBox) {
    const FitCase& c = GetParam();
    TextCache cache(atlas);
    GeometryBatch batch(renderer, atlas);
    TextPainter painter(batch, cache);
    // The corner is away from the origin, so a layout that forgets the box's position fails. A box
    // of 120 by 60 covers x 10..130 and y 20..80.
    Rect box{{10, 20}, Vec2{10, 20} + c.box};
    TextLayout layout = painter.layout(c.text, box, c.size, false, c.align);
    ASSERT_NE(layout.image, nullptr);
    // Half a pixel is allowed because placing text may round to whole pixels.
    EXPECT_GE(layout.pixels.min.x, box.min.x - 0.5f);
    EXPECT_LE(layout.pixels.max.x, box.max.x + 0.5f);
    EXPECT_GE(layout.pixels.min.y, box.min.y - 0.5f);
    EXPECT_LE(layout.pixels.max.y, box.max.y + 0.5f);
    // Fitting may shrink the text but must not enlarge it to fill the box.
    EXPECT_LE(layout.pixelSize, static_cast<int>(c.size));
    // Shrunk text still has to touch the side it is aligned to. Centring is checked separately in
    // the last test.
    if (c.align == TextAlign::Left) {
        EXPECT_NEAR(layout.pixels.min.x, box.min.x, 0.5f);
    } else if (c.align == TextAlign::Right) {
        EXPECT_NEAR(layout.pixels.max.x, box.max.x, 0.5f);
    }
}

// One case fits at once, one is limited by its width, one by its height, and one needs both of its
// lines to fit the height together.
INSTANTIATE_TEST_SUITE_P(
    TextPainter, TextFit,
    testing::Values(FitCase{"fitsAsIs", "12", {200, 60}, 30, TextAlign::Center},
                    FitCase{"tooWide", "Upgrade the attack of every hero", {120, 60}, 30, TextAlign::Center},
                    FitCase{"tooTall", "Coins", {300, 20}, 40, TextAlign::Left},
                    FitCase{"twoLines", "Stage\nCleared", {300, 50}, 40, TextAlign::Right}),
    [](const testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST_F(TextPainterTest, TextThatFitsKeepsItsSize) {
    TextCache cache(atlas);
    GeometryBatch batch(renderer, atlas);
    TextPainter painter(batch, cache);
    TextLayout layout = painter.layout("Go", {{0, 0}, {300, 100}}, 30, true, TextAlign::Center);
    EXPECT_EQ(layout.pixelSize, 30);
    // The box is 300 by 100, so its centre is (150, 50); one pixel of slack covers text with an
    // odd width or height.
    EXPECT_NEAR(layout.pixels.center().x, 150, 1);
    EXPECT_NEAR(layout.pixels.center().y, 50, 1);
}

} // namespace
} // namespace lf
