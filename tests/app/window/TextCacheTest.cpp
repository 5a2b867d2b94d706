/*
 * Compares text assembled from single glyphs in a shared atlas with what SDL_ttf draws for the
 * whole string, and checks how the atlas and the string cache behave as they fill. A cache is
 * built on an atlas, which in turn needs the renderer, so they are created in that order. The
 * cache returns an image that holds placed glyph regions rather than pixels, and the helpers read
 * the atlas's texels through those regions. Such regions lose their meaning once the atlas starts
 * over, so strings have to be fetched again.
 */
#include <ostream>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "app/window/GlyphAtlas.hpp"
#include "app/window/TextCache.hpp"
#include "support/SoftwareTarget.hpp"

namespace lf {
namespace {

// The reference text is drawn with these files, so the pixel comparison holds just as long as the
// cache uses the same two faces.
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextCacheTest : public testing::Test {
protected:
    // Fonts can be opened only between these two calls. The caches are local to the test bodies
    // and are gone before TTF_Quit runs.
    TextCacheTest() { TTF_Init(); }
    ~TextCacheTest() override { TTF_Quit(); }

    // The image's coverage, glyphs combined as SDL_ttf combines them in one surface.
    static std::vector<uint8_t> coverage(const GlyphAtlas& atlas, const TextImage& image) {
        // One byte per pixel, starting at zero, so places without a glyph match the transparent
        // pixels of the reference.
        std::vector<uint8_t> alpha(static_cast<size_t>(image.width) * image.height, 0);
        for (const PlacedGlyph& g : image.glyphs) {
            for (int y = 0; y < g.region.h; ++y) {
                for (int x = 0; x < g.region.w; ++x) {
                    // Kerned glyphs may overlap, and OR keeps the coverage of both where plain
                    // assignment would erase the first. With a width of 40, a glyph at (5, 3)
                    // writes its texel (2, 0) to index 3 * 40 + 5 + 2 = 127.
                    alpha[static_cast<size_t>(g.y + y) * image.width + g.x + x] |=
                        static_cast<uint8_t>(atlas.texel(g.region.x + x, g.region.y + y) >> 24);
                }
            }
        }
        return alpha;
    }

    // Tells whether the regions still point at drawn glyphs, and stops at the first texel that is
    // not fully transparent.
    static bool anyCoverage(const GlyphAtlas& atlas, const TextImage& image) {
        for (const PlacedGlyph& g : image.glyphs) {
            for (int y = 0; y < g.region.h; ++y) {
                for (int x = 0; x < g.region.w; ++x) {
                    if (atlas.texel(g.region.x + x, g.region.y + y) >> 24) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Declared before the pointer taken from it, since members are initialised in this order.
    test::SoftwareTarget target{8, 8};
    SDL_Renderer* renderer = target.renderer;
};

struct SameAsStringCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    std::string text;
    int size;
    bool bold;
    TextAlign align;
};

// GoogleTest finds this by its name and uses it to print a failing case, instead of dumping the
// bytes of the struct.
void PrintTo(const SameAsStringCase& c, std::ostream* os) {
    *os << c.name;
}

class TextSameAsString : public TextCacheTest, public testing::WithParamInterface<SameAsStringCase> {};

// Glyph by glyph from the atlas, a string covers the very pixels SDL_ttf's own rendering of the
// whole string covers: kerning, shaping, bearings, lines and their alignment.
TEST_P(TextSameAsString, CoversThePixelsOfSdlTtfsOwnRendering) {
    const SameAsStringCase& c = GetParam();
    // A fresh atlas for every case keeps glyphs drawn for one string from hiding a fault in
    // another.
    GlyphAtlas atlas(renderer);
    TextCache cache(atlas);
    ASSERT_TRUE(cache.fontsLoaded());
    const TextImage* image = cache.get(c.text, c.size, c.bold, c.align);
    ASSERT_NE(image, nullptr);

    TTF_Font* font = TTF_OpenFont(c.bold ? kBold : kRegular, c.size);
    ASSERT_NE(font, nullptr);
    // Any alignment other than left or right counts as centred here.
    TTF_SetFontWrappedAlign(font, c.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : c.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks lines at newlines alone, so the reference does not wrap long text
    // by itself.
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended_Wrapped(font, c.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    TTF_CloseFont(font);
    ASSERT_NE(drawn, nullptr);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    // The sizes have to agree before the pixels are compared, because the loop walks the
    // reference's size while it indexes the other buffer.
    ASSERT_EQ(image->width, expected->w);
    ASSERT_EQ(image->height, expected->h);

    std::vector<uint8_t> got = coverage(atlas, *image);
    int differ = 0;
    for (int y = 0; y < expected->h; ++y) {
        // Rows are stepped by the pitch in bytes, which may be more than four times the width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(expected->pixels) +
                                                            static_cast<ptrdiff_t>(y) * expected->pitch);
        for (int x = 0; x < expected->w; ++x) {
            // Just the alpha is compared, as the glyphs take their colour later. A mismatch adds
            // one.
            differ += (row[x] >> 24) != got[static_cast<size_t>(y) * image->width + x];
        }
    }
    SDL_FreeSurface(expected);
    EXPECT_EQ(differ, 0);
}

// The cases cover kerning in both weights, a glyph that reaches left of its starting point,
// accented and Cyrillic letters, and several lines, among them a blank one and a trailing newline.
INSTANTIATE_TEST_SUITE_P(
    TextCache, TextSameAsString,
    testing::Values(SameAsStringCase{"kernedCapitals", "TAP TO BOOST", 24, true, TextAlign::Center},
                    SameAsStringCase{"kernedSmall", "Total Enemies Spawned: 64", 14, false, TextAlign::Left},
                    SameAsStringCase{"pairsAtFractions", "AVATAR Yo, Wave LT 7.4K", 37, false,
                                     TextAlign::Left},
                    SameAsStringCase{"leftOfThePen", "jump", 30, false, TextAlign::Left},
                    SameAsStringCase{"accentsAndCyrillic", "Défi été Уровень", 20, true, TextAlign::Center},
                    SameAsStringCase{"centredLines", "STAGE\nCLEARED!", 28, true, TextAlign::Center},
                    SameAsStringCase{"rightLines", "AV\nTo 1.5K\n", 20, false, TextAlign::Right},
                    SameAsStringCase{"blankLine", "A\n\nW", 9, false, TextAlign::Left}),
    [](const testing::TestParamInfo<SameAsStringCase>& info) { return info.param.name; });

TEST_F(TextCacheTest, ALabelThatChangesUploadsOnlyGlyphsItHasNotShown) {
    GlyphAtlas atlas(renderer);
    TextCache cache(atlas);
    ASSERT_NE(cache.get("FPS 61", 20, true), nullptr);
    // The first label has already uploaded its glyphs, so later counts are taken relative to this
    // number.
    long uploads = atlas.counts().uploads;
    ASSERT_NE(cache.get("FPS 62", 20, true), nullptr);
    EXPECT_EQ(atlas.counts().uploads, uploads + 1) << "the 2 alone";
    // 1, 2 and 6 are known by now, so a longer label in a new order costs no upload.
    ASSERT_NE(cache.get("FPS 126", 20, true), nullptr);
    EXPECT_EQ(atlas.counts().uploads, uploads + 1);
    ASSERT_NE(cache.get("FPS 126", 21, true), nullptr);
    EXPECT_GT(atlas.counts().uploads, uploads + 1) << "another size is other glyphs";
}

TEST_F(TextCacheTest, StringsArePlacedAgainOnceTheAtlasStartsOver) {
    // Room for a few sizes at a time: showing many sizes makes it start over, again and again.
    GlyphAtlas atlas(renderer, 128, 128);
    TextCache cache(atlas);
    cache.beginFrame();
    // Thirty-one sizes of the same text do not fit together in 128 by 128 texels.
    for (int size = 10; size <= 40; ++size) {
        const TextImage* image = cache.get("Stage 3", size, false);
        ASSERT_NE(image, nullptr) << size;
        // Checked right after the fetch, because a later size may restart the atlas and reuse
        // these regions.
        EXPECT_TRUE(anyCoverage(atlas, *image)) << size;
    }
    EXPECT_GT(atlas.counts().flushes, 0);
    // The first size was placed before a restart, so a cached layout from then would point at
    // other glyphs or at nothing.
    const TextImage* first = cache.get("Stage 3", 10, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(anyCoverage(atlas, *first)) << "laid out again in the new generation";
    // 400 letters are far wider than the atlas but repeat a single character, so they take up
    // hardly any room in it.
    const TextImage* wide = cache.get(std::string(400, 'W'), 40, true);
    ASSERT_NE(wide, nullptr) << "glyphs fill the atlas, not strings";
    EXPECT_GT(wide->width, atlas.size());
}

} // namespace
} // namespace lf
