/*
 * Draws small scenes through a GeometryBatch onto a software surface and checks two results: the
 * DrawStats the batch counts into and the colours read back from the surface's memory. Together
 * the tests pin down how far the batch may merge, reorder or leave out fills without changing what
 * is seen. Submissions can wait in the batch, so each test submits first, then flushes or
 * finishes, and only then reads counts or pixels.
 */
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/window/DrawStats.hpp"
#include "app/window/GeometryBatch.hpp"
#include "app/window/GlyphAtlas.hpp"
#include "support/SoftwareTarget.hpp"

namespace lf {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A 100 x 100 software target, cleared black, with the batch counting into stats.
class GeometryBatchTest : public testing::Test {
protected:
    // Members are built in the order they are declared, so stats already exists when this body
    // hands its address to the batch. The clear is flushed before the counts are reset; otherwise
    // its 100 * 100 pixels would turn up in a test's filledPixels.
    GeometryBatchTest() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        batch.beginFrame({100, 100}, &stats);
        batch.clear({0, 0, 0, 1});
        batch.flush();
        stats = {};
    }
    // Two flushes are needed before the memory can be read: the first hands the batch's
    // submissions to SDL, the second makes SDL run the commands it has queued. Rows are found by
    // pitch, which counts bytes and may exceed four times the width. The mask drops alpha, so
    // opaque green reads as 0x00ff00. The caller must keep x and y inside the surface.
    uint32_t at(int x, int y) {
        batch.flush();
        SDL_RenderFlush(renderer);
        auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    }

    // Must stay first: surface and renderer are taken from it, and atlas and batch are built from
    // renderer.
    test::SoftwareTarget target{100, 100};
    SDL_Surface* surface = target.surface;
    SDL_Renderer* renderer = target.renderer;
    GlyphAtlas atlas{renderer};
    GeometryBatch batch{renderer, atlas};
    DrawStats stats;
};

TEST_F(GeometryBatchTest, CountsSubmissionsAndThePixelsTheyFillInsideTheClip) {
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        std::vector<Color> colors;
        Rect clip;
        long geometry;
        // The area left once the target and the clip have cut the rectangles. Two fills give 10 *
        // 10 + 20 * 10 = 300; the one from x 90 to 110 keeps ten of its twenty columns, so 100;
        // the one across the clip keeps 50 to 60 on both axes, again 100.
        double pixels;
    };
    const Rect all{{0, 0}, {100, 100}};
    const Case cases[] = {
        {"two fills share a call", {{{0, 0}, {10, 10}}, {{20, 20}, {40, 30}}}, {kRed, kBlue}, all, 1, 300},
        {"outside the target", {{{100, 0}, {120, 10}}, {{-30, -30}, {-1, 50}}}, {kRed, kRed}, all, 0, 0},
        {"fully transparent", {{{0, 0}, {10, 10}}}, {{1, 0, 0, 0}}, all, 0, 0},
        {"half outside counts its inside", {{{90, 0}, {110, 10}}}, {kRed}, all, 1, 100},
        {"outside the clip", {{{0, 0}, {10, 10}}}, {kRed}, {{50, 50}, {100, 100}}, 0, 0},
        {"across the clip", {{{40, 40}, {60, 60}}}, {kRed}, {{50, 50}, {100, 100}}, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stats = {};
        batch.setClip(c.clip);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            batch.rect(c.rects[i], c.colors[i]);
        }
        batch.flush();
        EXPECT_EQ(stats.geometry, c.geometry);
        EXPECT_DOUBLE_EQ(stats.filledPixels, c.pixels);
        batch.clearClip();
    }
}

TEST_F(GeometryBatchTest, PicturesFillsAndClipsShareCallsAndKeepTheirOrderOnScreen) {
    const std::vector<uint32_t> green(16, 0xff00ff00u);
    AtlasRegion picture = atlas.add(green.data(), 4, 4, 4);
    ASSERT_FALSE(picture.empty());

    batch.rect({{0, 0}, {50, 50}}, kRed);
    batch.picture({{10, 10}, {30, 30}}, picture, {1, 1, 1, 1});
    batch.rect({{20, 20}, {40, 40}}, kBlue);
    batch.rect({{60, 0}, {70, 10}}, {0, 0, 1, 0.5f});
    // A flat opaque fill that nothing earlier overlaps may go ahead; one over a see-through fill may not.
    batch.rect({{80, 0}, {90, 10}}, kRed);
    batch.rect({{65, 0}, {75, 10}}, kRed);
    batch.setClip({{0, 60}, {50, 100}});
    batch.rect({{40, 50}, {60, 70}}, kBlue);
    batch.clearClip();
    EXPECT_EQ(at(15, 15), 0x00ff00u) << "the picture lies over the first fill";
    EXPECT_EQ(at(25, 25), 0x0000ffu) << "the second fill lies over the picture";
    EXPECT_EQ(at(45, 45), 0xff0000u);
    EXPECT_EQ(at(62, 5), 0x000080u) << "the see-through fill blends over the clear";
    EXPECT_EQ(at(70, 5), 0xff0000u) << "the opaque fill drawn over it stays over it";
    EXPECT_EQ(at(85, 5), 0xff0000u);
    EXPECT_EQ(at(45, 65), 0x0000ffu) << "inside the clip";
    EXPECT_EQ(at(45, 55), 0x000000u) << "cut off by the clip";
    EXPECT_EQ(at(55, 65), 0x000000u) << "cut off by the clip";
    // The first at() has flushed the whole scene, and the flushes in the later ones must add no
    // calls.
    EXPECT_EQ(stats.geometry, 2) << "the opaque fills ahead, then the rest in order";
    // Overlaps count each time they are filled: the picture and the blue fill add 400 each
    // although both lie on the red 50 * 50. The last 100 is the clipped fill, cut from 20 * 20 to
    // x 40..50 and y 60..70.
    EXPECT_DOUBLE_EQ(stats.filledPixels, 2500 + 400 + 400 + 100 + 100 + 100 + 100);
}

TEST_F(GeometryBatchTest, SeeThroughPolygonsBlendAsUntexturedOnesAndGatherWhereNothingOverlaps) {
    const Color halfBlue{0, 0, 1, 0.5f};
    // What the rasteriser makes of an untextured see-through polygon over black.
    test::SoftwareTarget plain{4, 4};
    SDL_SetRenderDrawColor(plain.renderer, 0, 0, 0, 255);
    SDL_RenderClear(plain.renderer);
    const SDL_Color c = GeometryBatch::toSdl(halfBlue);
    // Legs of 8 cover the whole 4 x 4 target: the farthest pixel centre, (3.5, 3.5), adds up to 7,
    // inside the slanted edge at x + y = 8.
    const SDL_Vertex triangle[3] = {{{0, 0}, c, {}}, {{8, 0}, c, {}}, {{0, 8}, c, {}}};
    SDL_SetRenderDrawBlendMode(plain.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(plain.renderer, nullptr, triangle, 3, nullptr, 0);
    SDL_RenderFlush(plain.renderer);
    const uint32_t expected = static_cast<const uint32_t*>(plain.surface->pixels)[1] & 0xffffff;

    const std::vector<uint32_t> green(16, 0xff00ff00u);
    AtlasRegion picture = atlas.add(green.data(), 4, 4, 4);
    ASSERT_FALSE(picture.empty());
    // Three cards side by side, each a see-through disc with a picture on it, and a fourth disc over
    // the last picture.
    for (int i = 0; i < 3; ++i) {
        // Centres 15, 45 and 75 with radius 12 leave gaps of 6 between the discs, so a later disc
        // can be drawn before an earlier card's picture.
        float x = 15.0f + 30.0f * static_cast<float>(i);
        batch.disc({x, 30}, 12, halfBlue);
        batch.picture({{x - 5, 25}, {x + 5, 35}}, picture, {1, 1, 1, 1});
    }
    batch.disc({75, 30}, 3, {1, 0, 0, 1});
    batch.disc({75, 30}, 2, halfBlue);
    for (int x : {15, 45, 75}) {
        EXPECT_EQ(at(x, 20), expected) << "the disc at " << x;
        // Four left and four down is about 5.7 from the centre: on the picture, but clear of the
        // small discs of radius 3 and 2 at x 75.
        EXPECT_EQ(at(x - 4, 34), 0x00ff00u) << "the picture lies over the disc at " << x;
    }
    const uint32_t over = at(75, 30);
    // The red disc has no blue in it, so the blue channel must match half blue over black, while
    // red falls to about half of 255.
    EXPECT_EQ(over & 0xff, expected & 0xff) << "the last disc blends over the red one";
    EXPECT_NEAR(static_cast<int>(over >> 16), 0x7f, 1);
    EXPECT_EQ(stats.geometry, 3) << "the first discs; the pictures and the red disc; the last disc";
}

TEST_F(GeometryBatchTest, LeavesOutOnlyWhatALaterOpaqueRectangleHidesWhole) {
    struct Case {
        const char* what;
        Rect under; // red
        Color overColor;
        Rect overClip;
        double pixels;  // filled after the clear
        bool redAtEdge; // red shows at (41, 41), inside both
        int redX, redY; // a pixel left all red, or -1
    };
    const Rect all{{0, 0}, {100, 100}};
    const Rect over{{30, 30}, {70, 70}};
    // The cover alone is 40 * 40 = 1600. The fill sticking out adds 40 * 20 = 800, the one under
    // the see-through cover 20 * 20 = 400. Cut by its clip to x 30..50, the last cover fills 20 *
    // 40 = 800 and no longer hides the 400 below it.
    const Case cases[] = {
        {"covered whole", {{40, 40}, {60, 60}}, kBlue, all, 1600, false, -1, -1},
        {"sticking out", {{40, 40}, {80, 60}}, kBlue, all, 800 + 1600, false, 75, 50},
        {"under a see-through fill", {{40, 40}, {60, 60}}, {0, 0, 1, 0.5f}, all, 400 + 1600, true, -1, -1},
        {"the cover cut by its clip",
         {{40, 40}, {60, 60}},
         kBlue,
         {{0, 0}, {50, 100}},
         400 + 800,
         false,
         55,
         55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        batch.beginFrame({100, 100}, &stats, true);
        batch.clear({0, 0, 0, 1});
        batch.rect(c.under, kRed);
        batch.setClip(c.overClip);
        batch.rect(over, c.overColor);
        batch.clearClip();
        // Reset after everything is submitted, yet the clear's 100 * 100 is still expected below,
        // so a frame begun with true has to hold its drawing back until finish(). That wait is
        // what lets a later rectangle remove an earlier one.
        stats = {};
        batch.finish();
        EXPECT_DOUBLE_EQ(stats.filledPixels - 100 * 100, c.pixels);
        EXPECT_EQ((at(41, 41) >> 16) > 0, c.redAtEdge);
        if (c.redX >= 0) {
            EXPECT_EQ(at(c.redX, c.redY), 0xff0000u) << "the part left uncovered shows";
        }
    }
}

} // namespace
} // namespace lf
