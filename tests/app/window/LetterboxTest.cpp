#include <gtest/gtest.h>

#include "app/window/Letterbox.hpp"

namespace lf {
namespace {

struct PointerCase {
    const char* name;
    Vec2 windowSize;   // window coordinates, as mouse events report them
    Vec2 outputPixels; // what the renderer draws into
    Vec2 windowPoint;
    Vec2 expectedCanvas;
};

class PointerMapping : public testing::TestWithParam<PointerCase> {};

TEST_P(PointerMapping, WindowPointLandsOnCanvasUnits) {
    const PointerCase& c = GetParam();
    Letterbox letterbox(c.outputPixels);
    Vec2 canvas = letterbox.windowToCanvas(c.windowPoint, c.windowSize);
    EXPECT_NEAR(canvas.x, c.expectedCanvas.x, 0.51f);
    EXPECT_NEAR(canvas.y, c.expectedCanvas.y, 0.51f);
}

INSTANTIATE_TEST_SUITE_P(
    Letterbox, PointerMapping,
    testing::Values(
        // Origin bottom left and y up, while windows count from the top left.
        PointerCase{"exactFitTopLeft", {540, 960}, {540, 960}, {0, 0}, {0, 960}},
        PointerCase{"exactFitBottomRight", {540, 960}, {540, 960}, {540, 960}, {540, 0}},
        PointerCase{"exactFitInside", {540, 960}, {540, 960}, {100, 860}, {100, 100}},
        // Twice as large: same canvas point at twice the window coordinates.
        PointerCase{"scaledUp", {1080, 1920}, {1080, 1920}, {200, 1720}, {100, 100}},
        // Wide window: bars left and right (content 540 wide, starting at 270).
        PointerCase{"pillarboxCentre", {1080, 960}, {1080, 960}, {540, 480}, {270, 480}},
        PointerCase{"pillarboxContentEdge", {1080, 960}, {1080, 960}, {270, 960}, {0, 0}},
        PointerCase{"pillarboxInBar", {1080, 960}, {1080, 960}, {100, 480}, {-170, 480}},
        // Tall window: bars above and below (content 960 high, starting at 480).
        PointerCase{"letterboxTop", {540, 1920}, {540, 1920}, {0, 480}, {0, 960}},
        PointerCase{"letterboxAboveContent", {540, 1920}, {540, 1920}, {270, 240}, {270, 1200}},
        // High-DPI: the window reports points, the output has twice the pixels.
        PointerCase{"highDpi", {540, 960}, {1080, 1920}, {100, 860}, {100, 100}},
        PointerCase{"highDpiPillarbox", {540, 480}, {1080, 960}, {270, 240}, {270, 480}}),
    [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST(Letterbox, CanvasAndPixelsRoundTripAndFitTheShorterSide) {
    Letterbox wide({1000, 600});
    EXPECT_FLOAT_EQ(wide.scale(), 600.0f / 960.0f);
    Rect content = wide.contentPixels();
    EXPECT_NEAR(content.size().x, 540 * wide.scale(), 1e-3f);
    EXPECT_NEAR(content.min.x + content.max.x, 1000, 1.0f); // centred, give or take the pixel snap
    EXPECT_FLOAT_EQ(content.min.y, 0);

    Vec2 canvas{123, 456};
    Vec2 back = wide.toCanvas(wide.toPixels(canvas));
    EXPECT_NEAR(back.x, canvas.x, 1e-3f);
    EXPECT_NEAR(back.y, canvas.y, 1e-3f);

    Rect pixels = wide.toPixels(Rect{{0, 0}, {540, 100}});
    EXPECT_LT(pixels.min.y, pixels.max.y);
    EXPECT_NEAR(pixels.max.y, content.max.y, 1e-3f); // the canvas's bottom strip is the content's bottom
}

TEST(Letterbox, BackgroundsOnTheCanvasEdgesReachTheOutputEdges) {
    Letterbox tall({540, 1400}); // the 540 x 960 frame from y 220 to 1180
    struct Case {
        const char* name;
        Rect canvas;
        Rect expectedPixels;
    };
    for (const Case& c : {
             Case{"whole canvas", {{0, 0}, {540, 960}}, {{0, 0}, {540, 1400}}},
             Case{"top bar", {{0, 860}, {540, 960}}, {{0, 0}, {540, 320}}},
             Case{"bottom strip", {{0, 0}, {540, 60}}, {{0, 1120}, {540, 1400}}},
             Case{"inner panel", {{20, 300}, {520, 400}}, {{20, 780}, {520, 880}}},
             // Sliding in from below, a page is off the edge until it lands on it.
             Case{"page on its way", {{0, -100}, {540, 860}}, {{0, 320}, {540, 1280}}},
         }) {
        SCOPED_TRACE(c.name);
        Rect pixels = tall.extend(tall.toPixels(c.canvas), tall.edgesOf(c.canvas));
        EXPECT_NEAR(pixels.min.x, c.expectedPixels.min.x, 1e-3f);
        EXPECT_NEAR(pixels.min.y, c.expectedPixels.min.y, 1e-3f);
        EXPECT_NEAR(pixels.max.x, c.expectedPixels.max.x, 1e-3f);
        EXPECT_NEAR(pixels.max.y, c.expectedPixels.max.y, 1e-3f);
    }
    EXPECT_FALSE(tall.edgesOf({{0.6f, 0}, {540, 959.4f}}).left)
        << "half a unit is the most that counts as on it";
}

} // namespace
} // namespace lf
