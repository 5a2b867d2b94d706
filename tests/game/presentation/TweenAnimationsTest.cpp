/*
 * Checks the tween component by setting its fields on an inactive object, activating it, stepping
 * the engine and reading the transform or the children back. Activation is what starts an
 * animation, so the fields have to be set before it. makeAnimated leaves its object in host, and
 * the clock then moves in eighths of a second. The tests go through timed toggling of children,
 * the scale, rotation and position tweens with their loops, and stopping by deactivation or
 * DoKill.
 */
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "game/presentation/TweenAnimations.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

using Type = TweenAnimations::AnimationType;

// Frames of a binary-exact length, so waits and tween ends land on frame boundaries.
constexpr double kFrameSeconds = 0.125;

class TweenAnimationsTest : public test::EngineFixture {
protected:
    // An object switched off while its animation is set up; switching it on starts the animation.
    TweenAnimations& makeAnimated() {
        host = &engine->createObject("Animated");
        host->setActive(false);
        return host->addComponent<TweenAnimations>();
    }

    // Steps whole frames until the given time is reached, rounding a part frame up: run(1.25)
    // gives 10 frames. The small margin keeps a rounding error from adding one more.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrameSeconds) {
            engine->frame(kFrameSeconds);
        }
    }

    // Replaced by each makeAnimated call, so it refers to the current case's object.
    GameObject* host = nullptr;
};

TEST_F(TweenAnimationsTest, ChildrenChangeOneByOneAtEachInterval) {
    for (bool toggle : {true, false}) {
        SCOPED_TRACE(toggle);
        TweenAnimations& anim = makeAnimated();
        anim.animationType = Type::ToggleMultipleChildAfterFewSecs;
        anim.toggle = toggle;
        std::vector<GameObject*> children;
        for (int i = 0; i < 4; ++i) {
            children.push_back(&engine->createObject("Child", &host->transform()));
            children.back()->setActive(toggle); // the opposite of where the animation starts them
            anim.childTransforms.emplace_back(&children.back()->transform());
        }
        host->setActive(true);

        auto changed = [&] {
            int n = 0;
            for (GameObject* c : children) {
                n += c->activeSelf() == toggle ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(changed(), 0) << "all children start at the opposite of toggle";
        // Twenty frames cover 2.5 s, half a second past the last change at 2 s, so a child that
        // flipped back afterwards would be noticed.
        for (int step = 1; step <= 20; ++step) {
            engine->frame(kFrameSeconds);
            double t = step * kFrameSeconds;
            // The interval is not set here, so the component's own value has to be 0.5 s. At 1.125
            // s the quotient is 2.25, which truncates to 2 children; the margin protects the exact
            // multiples, and four is the cap.
            int expected = std::min(4, static_cast<int>(t / 0.5 + 1e-9));
            ASSERT_EQ(changed(), expected) << "at " << t << " s";
            // Changed in list order.
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(children[i]->activeSelf(), i < expected ? toggle : !toggle);
            }
        }
        host->destroy();
        engine->frame(kFrameSeconds);
    }
}

TEST_F(TweenAnimationsTest, ScaleLoopKindsAfterOneAndAQuarterPasses) {
    struct Case {
        const char* name;
        Type type;
        bool loop;
        LoopType loopType;
        float expectedX; // from 1 towards 2, linear, 1 s per pass
    };
    // After 1.25 passes from 1 to 2, a single run rests at 2, a restart is a quarter into a new
    // pass at 1.25, a yoyo is a quarter of the way back at 1.75, and an incremental loop has gone
    // on from 2 to 2.25.
    const Case cases[] = {
        {"once", Type::ScaleRotationPosition, false, LoopType::Restart, 2.0f},
        {"restart", Type::ScaleRotationPosition, true, LoopType::Restart, 1.25f},
        {"yoyo", Type::ScaleRotationPosition, true, LoopType::Yoyo, 1.75f},
        {"incremental", Type::ScaleRotationPosition, true, LoopType::Incremental, 2.25f},
        {"type None ignores the settings", Type::None, true, LoopType::Yoyo, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenAnimations& anim = makeAnimated();
        // A scale of 3 lies outside the tween's values, so the None case can tell an untouched
        // object from an animated one.
        host->transform().setLocalScale(Vec3::one() * 3);
        anim.animationType = c.type;
        anim.enableScale = true;
        anim.startScale = Vec3::one();
        anim.targetScale = Vec3::one() * 2;
        anim.scaleEaseType = Ease::Linear;
        anim.loopScale = c.loop;
        anim.scaleLoopType = c.loopType;
        host->setActive(true);
        run(1.25);
        EXPECT_NEAR(host->transform().localScale().x, c.expectedX, 1e-4);
        host->destroy();
    }
}

TEST_F(TweenAnimationsTest, SwitchingOffMidPulseFreezesItAndSwitchingOnRestartsIt) {
    TweenAnimations& anim = makeAnimated();
    anim.animationType = Type::ScaleRotationPosition;
    anim.enableScale = true;
    anim.startScale = Vec3::one() * 0.5f;
    anim.targetScale = Vec3::one() * 1.5f;
    host->setActive(true);
    run(0.25);
    Vec3 midPulse = host->transform().localScale();
    // No ease is set here, so the bounds just ask that the scale has clearly left 0.5 and has not
    // reached 1.5.
    EXPECT_GT(midPulse.x, 0.6f);
    EXPECT_LT(midPulse.x, 1.5f);

    host->setActive(false);
    // A tween that was still alive would move the scale during this second.
    run(1);
    EXPECT_EQ(host->transform().localScale(), midPulse);

    host->setActive(true);
    // Read before a frame has run: activation itself puts the scale back to its start instead of
    // carrying on from midPulse.
    EXPECT_EQ(host->transform().localScale(), anim.startScale);
    run(0.125);
    EXPECT_GT(host->transform().localScale().x, 0.5f) << "the pulse runs again";

    // Unlike the deactivation above, this stops the tween while the object stays active, and the
    // scale keeps its value of that moment.
    anim.DoKill();
    Vec3 killed = host->transform().localScale();
    run(0.5);
    EXPECT_EQ(host->transform().localScale(), killed);
}

TEST_F(TweenAnimationsTest, RotationTakesTheAnglesLiterallyAndKeepsTurning) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local);
        TweenAnimations& anim = makeAnimated();
        anim.animationType = Type::ScaleRotationPosition;
        anim.enableRotation = true;
        anim.localRotation = local;
        anim.targetRotation = {0, 180, 0};
        host->setActive(true);
        // Incremental: the second pass turns on from 180 to 360, through 270 (facing -x).
        run(1.5);
        // At 270 degrees about y the forward vector is (sin 270, 0, cos 270) = (-1, 0, 0). A
        // restart or a yoyo would be at 90 degrees by now and face +x, so the sign of x tells them
        // apart.
        Vec3 forward = host->transform().forward();
        EXPECT_NEAR(forward.x, -1, 1e-3);
        EXPECT_NEAR(forward.z, 0, 1e-3);
        host->destroy();
    }
}

TEST_F(TweenAnimationsTest, InterfaceElementsMoveTheirAnchoredPositionInTwoDimensions) {
    TweenAnimations& anim = makeAnimated();
    auto& rect = host->addComponent<RectTransform>();
    // The start and target have z values of 30 and 90, so a tween that wrote the third coordinate
    // would replace this 7.
    host->transform().setLocalPosition({0, 0, 7});
    anim.animationType = Type::ScaleRotationPosition;
    anim.enablePosition = true;
    anim.loopPosition = false;
    anim.localPosition = false;
    anim.startPosition = {10, 20, 30};
    anim.targetPosition = {40, -60, 90};
    host->setActive(true);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{10, 20}));
    run(0.5);
    // Switching off freezes the move too, though it is keyed by the rectangle, not the transform.
    host->setActive(false);
    Vec2 frozen = rect.anchoredPosition;
    run(0.5);
    EXPECT_EQ(rect.anchoredPosition, frozen);
    host->setActive(true);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{10, 20}));
    // Activation began the move again from its start, so it needs the full second to arrive, not
    // the half that was left when it froze.
    run(1);
    EXPECT_EQ(rect.anchoredPosition, (Vec2{40, -60}));
    EXPECT_EQ(host->transform().localPosition(), (Vec3{0, 0, 7}));
}

TEST_F(TweenAnimationsTest, SceneObjectsMoveInTheirParentsOrTheWorldsSpace) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local);
        GameObject& parent = engine->createObject("Parent");
        // The offset separates the two spaces: (0, 2, 0) is (100, 2, 0) in the world when taken as
        // local, and stays (0, 2, 0) when taken as world.
        parent.transform().setPosition({100, 0, 0});
        TweenAnimations& anim = makeAnimated();
        host->transform().setParent(&parent.transform(), false);
        anim.animationType = Type::ScaleRotationPosition;
        anim.enablePosition = true;
        anim.localPosition = local;
        anim.startPosition = {0, 0, 0};
        anim.targetPosition = {0, 2, 0};
        host->setActive(true);
        // In-out sine yoyo: at the top after one pass, back at the start after two.
        run(1);
        Vec3 top = local ? Vec3{100, 2, 0} : Vec3{0, 2, 0};
        EXPECT_NEAR(distance(host->transform().position(), top), 0, 1e-4);
        run(1);
        Vec3 bottom = local ? Vec3{100, 0, 0} : Vec3{0, 0, 0};
        // Neither loop nor ease is set in this test, so the return to the start also pins the
        // component's defaults for positions.
        EXPECT_NEAR(distance(host->transform().position(), bottom), 0, 1e-4);
        parent.destroy();
    }
}

} // namespace
} // namespace lf
