/*
 * Drives single tweens by hand, with no tweener: each is built from a getter, a setter, an end and
 * a duration, then moved with advance(). The fixtures hold the property that the getter and setter
 * work on, so a test reads the result from there. Settings such as ease, delay and loops are
 * chained before the first advance. The cases run from plain completion through delay, loops and
 * kills to a vanished owner, and end with vectors, colours and rotations.
 */
#include "engine/tween/Tween.hpp"

#include "engine/core/Math.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace lf {
namespace {

class TweenTest : public testing::Test {
protected:
    std::shared_ptr<Tween> tweenTo(float end, float durationSeconds) {
        // Both lambdas work on the fixture's value. The start is not fixed here: the tween asks
        // the getter when play begins, so a test may set value before the first advance.
        return Tween::floatTo([this] { return value; }, [this](float v) { value = v; }, end, durationSeconds);
    }

    // Advances to an absolute play time, so tables can list the times they sample.
    void playTo(Tween& tween, float seconds) {
        tween.advance(seconds - clockSeconds);
        clockSeconds = seconds;
    }

    float value = 0;
    // The play time reached so far. A test that starts another tween must set it back to 0, or
    // playTo() would compute its first step from the old tween's time.
    float clockSeconds = 0;
    int completions = 0;
};

TEST_F(TweenTest, ReachesEndExactlyAndCompletesOnce) {
    value = 3.3f; // a lerp at t = 1 would land a hair off 0.7
    auto tween = tweenTo(0.7f, 1.0f);
    tween->onComplete([&] { ++completions; });
    // Five steps make 1.5 seconds for a tween of 1. The end is passed in the fourth step, at 1.2;
    // the fifth must neither complete again nor move the elapsed time beyond 1.
    for (int i = 0; i < 5; ++i)
        tween->advance(0.3f);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_FALSE(tween->isActive());
    EXPECT_FLOAT_EQ(tween->elapsedSeconds(), 1.0f);
}

TEST_F(TweenTest, CompletionSeesTheFinalValue) {
    auto tween = tweenTo(4.0f, 0.5f);
    // Not a value the tween writes on its way from 0 to 4, so it would show that the callback
    // never ran. Reading 4 shows that the last write comes before the callback.
    float seen = -1;
    tween->onComplete([&] { seen = value; });
    tween->advance(0.6f);
    EXPECT_EQ(seen, 4.0f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    auto tween = tweenTo(1.0f, 1.0f);
    tween->advance(0.5f);
    // OutQuad at half time is 1 - 0.5^2 = 0.75; a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, DelayWaitsThenCapturesStartFromGetter) {
    auto tween = tweenTo(20.0f, 1.0f);
    tween->setEase(Ease::Linear).setDelay(1.0f);
    tween->advance(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(tween->elapsedSeconds(), 0.0f);
    value = 10.0f; // the property moved during the delay; the tween starts from here
    // Half of this step uses up the delay and the other half is played, so no time is lost at the
    // border: half way from 10 to 20 is 15.
    tween->advance(1.0f);
    EXPECT_FLOAT_EQ(value, 15.0f);
    EXPECT_FLOAT_EQ(tween->elapsedSeconds(), 0.5f);
}

TEST_F(TweenTest, RelativeAddsEndToStart) {
    value = 5.0f;
    auto tween = tweenTo(3.0f, 1.0f);
    // The end now counts as an offset from the start: 5 + 3 = 8.
    tween->setRelative(true);
    tween->advance(2.0f);
    EXPECT_EQ(value, 8.0f);
}

TEST_F(TweenTest, SnappingRoundsWrittenValues) {
    auto tween = tweenTo(10.0f, 1.0f);
    tween->setEase(Ease::Linear).setSnapping(true);
    // The unrounded value is 2.6. Rounding to the nearest whole number gives 3, where cutting off
    // would give 2.
    tween->advance(0.26f);
    EXPECT_EQ(value, 3.0f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    // A negative count means endless.
    int cycles;
    std::vector<std::pair<float, float>> samples; // (play time, expected value)
    bool activeAtEnd;
};

TEST_F(TweenTest, LoopsLandOnTheRightValueEvenAcrossSkippedCycles) {
    // Each cycle covers 10 units in one second. Yoyo at 1.25 is a quarter into the way back: 10 -
    // 2.5 = 7.5. Incremental at 2.25 has two cycles behind it: 20 + 2.5 = 22.5, and it stops at 3
    // * 10 = 30. The endless cases jump over many cycles in one step: after 101 whole cycles yoyo
    // runs backwards, so 101.25 gives 7.5 again.
    const LoopCase cases[] = {
        {"restart", LoopType::Restart, 3, {{0.5f, 5}, {1.25f, 2.5f}, {2.75f, 7.5f}, {3.5f, 10}}, false},
        {"yoyo even ends at start",
         LoopType::Yoyo,
         2,
         {{0.5f, 5}, {1.25f, 7.5f}, {1.75f, 2.5f}, {2.5f, 0}},
         false},
        {"yoyo odd ends at end", LoopType::Yoyo, 3, {{2.5f, 5}, {3.25f, 10}}, false},
        {"incremental", LoopType::Incremental, 3, {{0.5f, 5}, {1.5f, 15}, {2.25f, 22.5f}, {5, 30}}, false},
        {"restart endless", LoopType::Restart, -1, {{0.5f, 5}, {100.25f, 2.5f}}, true},
        {"yoyo endless", LoopType::Yoyo, -1, {{0.5f, 5}, {101.25f, 7.5f}, {102.5f, 5}}, true},
        {"incremental endless", LoopType::Incremental, -1, {{7.5f, 75}, {8.25f, 82.5f}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0;
        clockSeconds = 0;
        auto tween = tweenTo(10.0f, 1.0f);
        tween->setEase(Ease::Linear).setLoops(c.cycles, c.type);
        for (auto [seconds, expected] : c.samples) {
            playTo(*tween, seconds);
            // The margin is wider than elsewhere because times near 100 leave fewer digits for the
            // fraction, and the value multiplies that error by ten.
            EXPECT_NEAR(value, expected, 1e-3f) << "at " << seconds << "s";
        }
        EXPECT_EQ(tween->isActive(), c.activeAtEnd);
    }
}

TEST_F(TweenTest, YoyoAppliesEaseOnTheWayBack) {
    auto tween = tweenTo(10.0f, 1.0f);
    tween->setLoops(2, LoopType::Yoyo); // OutQuad: fast out of each end, in both directions
    // At 1.5 the way back is half over in time, but the eased part is 0.75, so the value is 10 -
    // 7.5 = 2.5. Running the first cycle's curve in reverse would give 7.5.
    tween->advance(1.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
}

TEST_F(TweenTest, KillWithoutCompleteStopsInPlace) {
    auto tween = tweenTo(10.0f, 1.0f);
    tween->setEase(Ease::Linear).onComplete([&] { ++completions; });
    tween->advance(0.5f);
    tween->kill();
    // A killed tween ignores further time: value stays at the half-way 5.
    tween->advance(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->isActive());
    EXPECT_FALSE(tween->isComplete());
    tween->kill(true); // already dead: stays uncompleted
    EXPECT_EQ(completions, 0);
}

struct KillCase {
    const char* name;
    LoopType type;
    int cycles;
    float delaySeconds;
    float expected;
};

TEST_F(TweenTest, KillWithCompleteSetsTheLastCycleEnd) {
    // Each case starts at 2 and aims for 10. Incremental gains 8 per cycle: 2 + 3 * 8 = 26. An
    // even yoyo ends where it began, an odd one at 10. A tween still in its delay has not played
    // yet, but completing it sets the end all the same. An endless one has no last cycle, so the
    // end of the current cycle counts.
    const KillCase cases[] = {
        {"restart", LoopType::Restart, 3, 0, 10},        {"yoyo even", LoopType::Yoyo, 2, 0, 2},
        {"yoyo odd", LoopType::Yoyo, 3, 0, 10},          {"incremental", LoopType::Incremental, 3, 0, 26},
        {"still in delay", LoopType::Restart, 1, 5, 10}, {"endless yoyo backwards", LoopType::Yoyo, -1, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 2;
        completions = 0;
        auto tween = tweenTo(10.0f, 1.0f);
        tween->setLoops(c.cycles, c.type).setDelay(c.delaySeconds).onComplete([&] { ++completions; });
        // The endless yoyo needs 1.5 seconds to be in its second, backward cycle, whose end is 2.
        // The others stop inside the first cycle or the delay.
        tween->advance(c.cycles < 0 ? 1.5f : 0.5f);
        tween->kill(true);
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(tween->isComplete());
        // Neither a second kill nor more time may complete it again.
        tween->kill(true);
        tween->advance(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ExpiredLifeEndsTheTweenSilently) {
    auto owner = std::make_shared<int>(0);
    auto tween = tweenTo(10.0f, 1.0f);
    tween->setTarget(owner.get(), owner).onComplete([&] { ++completions; });
    tween->advance(0.5f);
    float before = value;
    // The tween watches the owner without keeping it alive; otherwise this reset would not end it.
    // It counts as inactive at once, before any further advance.
    owner.reset();
    EXPECT_FALSE(tween->isActive());
    // Asking for completion changes nothing once the owner is gone: no final write and no
    // callback, since either could reach into the dead object.
    tween->kill(true);
    tween->advance(1.0f);
    EXPECT_EQ(value, before);
    EXPECT_EQ(completions, 0);
}

TEST(TweenTypedTest, VectorAndColorComponentsStayInTheirPlaces) {
    Vec3 position{1, 2, 3};
    Color tint{0, 0.2f, 0.4f, 1};
    // The components start at different values and move by different amounts, some up and some
    // down. Half way, position is (1 + 3) / 2, (2 + 6) / 2 and (3 - 1) / 2.
    auto move = Tween::vec3To([&] { return position; }, [&](Vec3 v) { position = v; }, {3, 6, -1}, 1.0f);
    auto fade = Tween::colorTo([&] { return tint; }, [&](Color c) { tint = c; }, {1, 0.4f, 0, 0}, 1.0f);
    move->setEase(Ease::Linear).advance(0.5f);
    fade->setEase(Ease::Linear).advance(0.5f);
    EXPECT_EQ(position, (Vec3{2, 4, 1}));
    EXPECT_FLOAT_EQ(tint.r, 0.5f);
    EXPECT_FLOAT_EQ(tint.g, 0.3f);
    EXPECT_FLOAT_EQ(tint.b, 0.2f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

class QuatTweenTest : public testing::Test {
protected:
    float yawDegrees() const { return rotation.toEuler().y; }

    std::function<Quat()> getter() {
        return [this] { return rotation; };
    }
    std::function<void(Quat)> setter() {
        return [this](Quat q) { rotation = q; };
    }

    // Yaw 350 is ten degrees short of a full turn. The short way to yaw 10 is 20 degrees across
    // zero, while the numbers read literally run 340 degrees back.
    Quat rotation = Quat::fromEuler({0, 350, 0});
};

TEST_F(QuatTweenTest, SlerpTakesTheShortWay) {
    auto tween = Tween::quatTo(getter(), setter(), Vec3{0, 10, 0}, 1.0f);
    tween->setEase(Ease::Linear);
    tween->advance(0.25f);
    // A quarter of the 20 degrees leads to 355, and half of them to 360, which is the identity.
    // The angle between rotations is compared because a yaw read back near the full turn could be
    // either 0 or 360.
    EXPECT_LT(angleBetween(rotation, Quat::fromEuler({0, 355, 0})), 0.1f);
    tween->advance(0.25f);
    EXPECT_LT(angleBetween(rotation, Quat::identity()), 0.1f);
    tween->advance(0.5f);
    EXPECT_LT(angleBetween(rotation, Quat::fromEuler({0, 10, 0})), 0.1f);
}

TEST_F(QuatTweenTest, LiteralAnglesTurnTheWayTheNumbersSay) {
    auto tween = Tween::quatTo(getter(), setter(), Vec3{0, 10, 0}, 1.0f, true);
    tween->setEase(Ease::Linear);
    tween->advance(0.5f);
    // Half of the 340 degrees back from 350 is 170, which leaves 180; the short way would be at 0
    // by now.
    EXPECT_NEAR(yawDegrees(), 180.0f, 0.1f);
    tween->advance(0.5f);
    EXPECT_LT(angleBetween(rotation, Quat::fromEuler({0, 10, 0})), 0.1f);
}

TEST_F(QuatTweenTest, RelativeAndIncrementalComposeRotations) {
    auto tween = Tween::quatTo(getter(), setter(), Quat::fromEuler({0, 30, 0}), 1.0f);
    tween->setRelative(true).setLoops(3, LoopType::Incremental).setEase(Ease::Linear);
    // Each cycle adds 30 degrees, so one and a half add 45: 350 + 45 = 395, the same as 35. All
    // three add 90 and end at 440, the same as 80.
    tween->advance(1.5f);
    EXPECT_LT(angleBetween(rotation, Quat::fromEuler({0, 35, 0})), 0.1f);
    tween->advance(1.5f);
    EXPECT_LT(angleBetween(rotation, Quat::fromEuler({0, 80, 0})), 0.1f);
}

} // namespace
} // namespace lf
