/*
 * Builds draw lists from small scenes and checks which polygons they hold and in what order. Tests
 * place objects with shape(), call build(), and look polygons up by hue to learn which shape they
 * came from. Polygons are listed from back to front, so a lower index means that later ones are
 * painted over it. After changing the scene or the camera a test builds again before it looks at
 * the result.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Renderable.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "engine/render/ShapeTessellator.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr Vec2 kViewport{540, 960};

// A camera at the origin looking along +z, and helpers to place shapes in front of it.
class SceneDrawListTest : public test::EngineFixture {
protected:
    SceneDrawListTest() {
        camera = &engine->createObject("Camera").addComponent<Camera>();
        camera->background = {0.1f, 0.2f, 0.3f};
    }

    Renderable& shape(RenderShape kind, Vec3 position, Color color, Vec3 size = Vec3::one()) {
        auto& r = engine->createObject("Shape").addComponent<Renderable>();
        r.transform().setPosition(position);
        r.shape = kind;
        r.color = color;
        r.size = size;
        return r;
    }

    SceneDrawList build() { return SceneDrawList::build(*engine, kViewport); }

    // Index of the first polygon whose colour has this hue (shading only scales the channels).
    static int firstWithHue(const SceneDrawList& list, Color hue) {
        const auto& polygons = list.mesh().polygons();
        for (size_t i = 0; i < polygons.size(); ++i) {
            Color c = polygons[i].color;
            float s = c.r + c.g + c.b;
            float hs = hue.r + hue.g + hue.b;
            // Compares each channel's share of the sum, which shading does not change: kRed at
            // half brightness is (0.45, 0.05, 0.05), and 0.45 / 0.55 equals 0.9 / 1.1. Two shares
            // are enough because the third follows from them. The test for s > 0 comes first to
            // keep black from dividing by zero.
            if (s > 0 && std::fabs(c.r / s - hue.r / hs) < 1e-3f && std::fabs(c.g / s - hue.g / hs) < 1e-3f) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Points to the component on the "Camera" object, which the engine holds, so it must not be
    // deleted here.
    Camera* camera;
};

constexpr Color kRed{0.9f, 0.1f, 0.1f};
constexpr Color kGreen{0.1f, 0.9f, 0.1f};
constexpr Color kBlue{0.1f, 0.1f, 0.9f};

TEST_F(SceneDrawListTest, WithoutAnActiveCameraNothingButTheBackgroundShows) {
    shape(RenderShape::Box, {0, 0, 5}, kRed);
    camera->setEnabled(false);
    SceneDrawList list = build();
    EXPECT_FALSE(list.hasCamera());
    EXPECT_TRUE(list.mesh().polygons().empty());
    EXPECT_EQ(list.background(), SceneDrawList::kNoCameraBackground);

    camera->setEnabled(true);
    list = build();
    EXPECT_TRUE(list.hasCamera());
    EXPECT_EQ(list.background(), camera->background);
    EXPECT_FALSE(list.mesh().polygons().empty());
}

TEST_F(SceneDrawListTest, FartherShapesComeFirstWhateverTheCreationOrder) {
    shape(RenderShape::Box, {0, 0, 4}, kRed);
    shape(RenderShape::Sphere, {0, 0, 12}, kGreen);
    // The depths are created as 4, 12, 8, which is sorted in neither direction, so an unsorted
    // list cannot pass by luck.
    shape(RenderShape::Capsule, {0.2f, 0, 8}, kBlue);
    SceneDrawList list = build();
    int near = firstWithHue(list, kRed);
    int middle = firstWithHue(list, kBlue);
    int far = firstWithHue(list, kGreen);
    ASSERT_GE(near, 0);
    ASSERT_GE(middle, 0);
    ASSERT_GE(far, 0);
    EXPECT_LT(far, middle);
    EXPECT_LT(middle, near);
}

TEST_F(SceneDrawListTest, SortBiasDecidesBetweenShapesAtTheSameDepth) {
    // Red is created first, so a stable sort by depth alone would leave it in front of green in
    // the list. The higher bias has to move it behind.
    shape(RenderShape::Billboard, {0, 0, 6}, kRed).sortBias = 1;
    shape(RenderShape::Billboard, {0, 0, 6}, kGreen);
    SceneDrawList list = build();
    EXPECT_LT(firstWithHue(list, kGreen), firstWithHue(list, kRed));
}

TEST_F(SceneDrawListTest, GroundSpritesLieUnderStandingShapesAndLargerUnderSmaller) {
    camera->transform().setPosition({0, 5, -5});
    camera->transform().setRotation(Quat::fromEuler({30, 0, 0}));
    // The finish line is farther than the lane's centre, yet lies on top of it.
    shape(RenderShape::Box, {0, 0.5f, 2}, kBlue);
    shape(RenderShape::Sprite, {0, 0, 20}, kGreen, {4, 1, 1});
    // The lane is 30 long around z = 10 and so reaches from -5 to 25, with the finish line at 20
    // lying on it. Sorting by centre depth would draw the finish line first and cover it with the
    // lane, so the larger ground sprite has to go first.
    shape(RenderShape::Sprite, {0, 0, 10}, kRed, {4, 1, 30});
    SceneDrawList list = build();
    int lane = firstWithHue(list, kRed);
    int finish = firstWithHue(list, kGreen);
    int box = firstWithHue(list, kBlue);
    // Checking the lane is enough: the comparisons below place the other two after it, so neither
    // of them can be -1.
    ASSERT_GE(lane, 0);
    EXPECT_LT(lane, finish);
    EXPECT_LT(finish, box);
}

TEST_F(SceneDrawListTest, BoxShowsAtMostThreeFacesWithTheTopLightest) {
    camera->transform().setPosition({3, 4, -3});
    camera->transform().setRotation(Quat::fromEuler({30, -20, 0}));
    shape(RenderShape::Box, {0, 0, 4}, Color::white());
    SceneDrawList list = build();
    const auto& polygons = list.mesh().polygons();
    // From this position above and to the right, the top, right and front faces look towards the
    // camera; the other three must be left out.
    ASSERT_EQ(polygons.size(), 3u);
    float brightest = 0;
    for (const auto& p : polygons) {
        EXPECT_EQ(p.count, 4u);
        brightest = std::max(brightest, p.color.r);
    }
    // The box is white, so each polygon's red channel is exactly its shading factor and can be
    // compared with shade() directly. The two checks below use the normals of the other visible
    // faces, right and front.
    EXPECT_FLOAT_EQ(brightest, ShapeTessellator::shade(Vec3::up()));
    EXPECT_GT(ShapeTessellator::shade(Vec3::up()), ShapeTessellator::shade(Vec3::right()));
    EXPECT_GT(ShapeTessellator::shade(Vec3::up()), ShapeTessellator::shade(-Vec3::forward()));
}

TEST_F(SceneDrawListTest, ShapesBehindTheCameraVanishAndOnesCrossingItAreClipped) {
    shape(RenderShape::Box, {0, 0, -5}, kRed);
    EXPECT_TRUE(build().mesh().polygons().empty());

    camera->transform().setPosition({0, 2, 0});
    camera->transform().setRotation(Quat::fromEuler({20, 0, 0}));
    shape(RenderShape::Sprite, {0, 0, 0}, kGreen, {4, 1, 40}); // runs from behind the camera to far ahead
    SceneDrawList list = build();
    // The red box is still in the scene behind the moved camera, so a single polygon also shows
    // that it stays out.
    ASSERT_EQ(list.mesh().polygons().size(), 1u);
    // Clipping removes the two corners behind the camera and adds two where the edges are cut,
    // which makes four again. Further cuts could only add corners.
    EXPECT_GE(list.mesh().polygons()[0].count, 4u);
    for (const SceneVertex& v : list.mesh().vertices()) {
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        // Projection divides by depth, so a point left on or just before the camera's plane would
        // land extremely far off the screen. Sane positions show that clipping happened before the
        // division.
        EXPECT_LT(std::fabs(v.position.x), 1e5f);
        EXPECT_LT(std::fabs(v.position.y), 1e5f);
    }
}

TEST_F(SceneDrawListTest, ProjectionPutsTheViewCentreMidScreenAndRightIsRight) {
    shape(RenderShape::Billboard, {0, 0, 10}, kRed, {0.1f, 0.1f, 0.1f});
    shape(RenderShape::Billboard, {3, 2, 10}, kGreen, {0.1f, 0.1f, 0.1f});
    SceneDrawList list = build();
    auto centreOf = [&](int index) {
        const ScenePolygon& p = list.mesh().polygons()[index];
        Vec2 sum;
        // A polygon refers to a run of count vertices starting at first in the mesh's shared
        // vertex list.
        for (uint32_t i = p.first; i < p.first + p.count; ++i) {
            sum += list.mesh().vertices()[i].position;
        }
        return sum / static_cast<float>(p.count);
    };
    Vec2 middle = centreOf(firstWithHue(list, kRed));
    Vec2 offside = centreOf(firstWithHue(list, kGreen));
    // The middle of the 540 by 960 viewport, where a point straight ahead of the camera must land.
    EXPECT_NEAR(middle.x, 270, 0.01f);
    EXPECT_NEAR(middle.y, 480, 0.01f);
    EXPECT_GT(offside.x, middle.x);
    EXPECT_LT(offside.y, middle.y) << "up in the world is up on the screen";
}

TEST_F(SceneDrawListTest, InactiveShapesAreSkippedAndLiveParticlesDrawn) {
    // One shape is switched off through its component and the other through its object, since
    // either has to keep it out of the list.
    shape(RenderShape::Box, {0, 0, 5}, kRed).setEnabled(false);
    shape(RenderShape::Sphere, {0, 0, 5}, kBlue).gameObject().setActive(false);
    auto& effect = engine->createObject("Burst").addComponent<ParticleEffect>();
    effect.transform().setPosition({0, 0, 6});
    effect.count = 5;
    effect.color = kGreen;
    // play() creates the particles at once, so the list can be built without running a frame.
    effect.play();
    SceneDrawList list = build();
    EXPECT_EQ(firstWithHue(list, kRed), -1);
    EXPECT_EQ(firstWithHue(list, kBlue), -1);
    // One polygon for each of the 5 particles, and none from the two inactive shapes.
    EXPECT_EQ(list.mesh().polygons().size(), 5u);
}

TEST_F(SceneDrawListTest, LabelsSitAboveTheirShape) {
    Renderable& r = shape(RenderShape::Box, {0, 0, 8}, kRed);
    r.label = "Lv 3";
    SceneDrawList list = build();
    ASSERT_EQ(list.labels().size(), 1u);
    EXPECT_EQ(list.labels()[0].text, "Lv 3");
    // The box's centre lies straight ahead and projects to y = 480. Screen y grows downwards, so a
    // smaller value is higher up.
    EXPECT_LT(list.labels()[0].position.y, 480);
    EXPECT_GT(list.labels()[0].pixelHeight, 0);
}

} // namespace
} // namespace lf
