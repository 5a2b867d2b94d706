/*
 * Drives a scrolling image through engine frames and checks how far its texture rectangle moves,
 * that its size is kept, and that deactivating the object stops the movement. A test builds an
 * inactive object with makeScroller, activates it to start the scroll, and then steps the clock
 * with frames. The rectangle is read back through image, which points at the object built last.
 */
#include "game/presentation/ScrollingBackground.hpp"
#include "engine/ui/RawImage.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// An eighth of a second is exact in binary, so 80 frames add up to exactly 10 s.
constexpr double kFrameSeconds = 0.125;

class ScrollingBackgroundTest : public test::EngineFixture {
protected:
    ScrollingBackground& makeScroller(Vec2 perSecond, float speed) {
        GameObject& o = engine->createObject("Backdrop");
        image = &o.addComponent<RawImage>();
        image->uvRect = {{0.5f, 0.25f}, {2.5f, 3.25f}};
        // Switched off before the scroller is added, so its fields are filled in before activation
        // starts it.
        o.setActive(false);
        auto& scroll = o.addComponent<ScrollingBackground>();
        scroll._img = image;
        scroll._x = perSecond.x;
        scroll._y = perSecond.y;
        scroll.speed = speed;
        return scroll;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(kFrameSeconds);
        }
    }

    RawImage* image = nullptr;
};

TEST_F(ScrollingBackgroundTest, MovesTheRectangleEveryFrameKeepingItsSize) {
    struct Case {
        Vec2 perSecond;
        float speed;
        int frames;
        Vec2 moved;
    };
    const Case cases[] = {
        {{0.1f, 0}, 1, 80, {1, 0}},           // one full width every 10 s
        {{0.1f, -0.2f}, 2, 8, {0.2f, -0.4f}}, // speed scales both axes
        {{1, 1}, 0, 8, {0, 0}},
        {{0.25f, 0}, 1, 1, {0.03125f, 0}}, // the first step ends the first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        ScrollingBackground& scroll = makeScroller(c.perSecond, c.speed);
        Vec2 start = image->uvRect.min;
        scroll.gameObject().setActive(true);
        EXPECT_EQ(image->uvRect.min, start) << "nothing moves before the frame ends";
        frames(c.frames);
        // Row two runs 8 x 0.125 = 1 s, so x moves 0.1 x 2 = 0.2 and y moves -0.2 x 2 = -0.4.
        EXPECT_NEAR(image->uvRect.min.x - start.x, c.moved.x, 1e-4);
        EXPECT_NEAR(image->uvRect.min.y - start.y, c.moved.y, 1e-4);
        EXPECT_NEAR(image->uvRect.size().x, 2, 1e-5);
        EXPECT_NEAR(image->uvRect.size().y, 3, 1e-5);
        scroll.gameObject().destroy();
    }
}

TEST_F(ScrollingBackgroundTest, SwitchingOffPausesAndSwitchingOnCarriesOn) {
    ScrollingBackground& scroll = makeScroller({1, 0}, 1);
    scroll.gameObject().setActive(true);
    frames(2);
    float paused = image->uvRect.min.x;
    scroll.gameObject().setActive(false);
    frames(4);
    EXPECT_EQ(image->uvRect.min.x, paused);
    scroll.gameObject().setActive(true);
    // Two more frames add 2 x 0.125 = 0.25. A second loop started by the reactivation would double
    // that to 0.5.
    frames(2);
    EXPECT_NEAR(image->uvRect.min.x, paused + 0.25f, 1e-5) << "one scroll loop, from where it stood";
}

} // namespace
} // namespace lf
