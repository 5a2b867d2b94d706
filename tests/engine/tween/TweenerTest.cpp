/*
 * Runs several tweens through one tweener and checks which of them move, finish and leave. add()
 * or to() enrols a tween, update() advances those of one update kind, and a tween that has
 * finished, been killed or lost its owner no longer counts as active. The later tests change the
 * set from a completion callback while update() is still going through it. They rely on tweens
 * being advanced in the order they were added.
 */
#include "engine/tween/Tweener.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace lf {
namespace {

class TweenerTest : public testing::Test {
protected:
    std::shared_ptr<Tween> add(float& property, float end, float durationSeconds = 1.0f) {
        // The lambdas hold a reference to the property, so it must outlive the tween; the tests
        // pass the fixture's own floats.
        auto tween = Tween::floatTo([&property] { return property; }, [&property](float v) { property = v; },
                                    end, durationSeconds);
        // With a linear ease and the usual one second to 10, half a second means 5, which keeps
        // the expected numbers plain.
        tween->setEase(Ease::Linear);
        return tweener.add(tween);
    }

    Tweener tweener;
    float a = 0;
    float b = 0;
    float c = 0;
};

TEST_F(TweenerTest, EachUpdateKindAdvancesOnlyItsOwnTweens) {
    add(a, 10);
    // The kind is changed after the tween was added and still takes effect, so it is looked up at
    // update time and not fixed by add().
    add(b, 10)->setUpdate(TweenUpdate::Physics);
    tweener.update(TweenUpdate::Frame, 0.5f);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    tweener.update(TweenUpdate::Physics, 0.25f);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, 2.5f);
}

TEST_F(TweenerTest, FinishedTweensLeave) {
    auto tween = tweener.to(
        [this] {
            return TweenValue{a, 0, 0, 0};
        },
        [this](const TweenValue& v) { a = v[0]; }, {4, 0, 0, 0}, 1, 0.5f);
    EXPECT_EQ(tweener.activeCount(), 1u);
    // One second for a tween of half a second: the surplus is dropped and the value is exactly the
    // end.
    tweener.update(TweenUpdate::Frame, 1.0f);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(tweener.activeCount(), 0u);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TweenerTest, KillTargetEndsOnlyThatTargetsTweens) {
    int targetA = 0;
    int targetB = 0;
    int completions = 0;
    add(a, 10)->setTarget(&targetA).onComplete([&] { ++completions; });
    add(b, 10)->setTarget(&targetA).onComplete([&] { ++completions; });
    auto other = add(c, 10);
    other->setTarget(&targetB);
    tweener.update(TweenUpdate::Frame, 0.5f);

    // Returns how many tweens it ended. With true they jump to their ends and run their callbacks
    // before the call returns.
    EXPECT_EQ(tweener.killTarget(&targetA, true), 2);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(other->isActive());
    // The tweens ended above are not counted again, and a null target matches nothing here.
    EXPECT_EQ(tweener.killTarget(&targetA), 0);
    EXPECT_EQ(tweener.killTarget(nullptr), 0);

    EXPECT_EQ(tweener.killTarget(&targetB), 1);
    // Ended without completion, so it rests at the half-way value.
    EXPECT_FLOAT_EQ(c, 5);
    EXPECT_EQ(tweener.activeCount(), 0u);
}

TEST_F(TweenerTest, ExpiredLifeRemovesTheTweenWithoutCallback) {
    auto owner = std::make_shared<int>(0);
    int completions = 0;
    add(a, 10)->setTarget(owner.get(), owner).onComplete([&] { ++completions; });
    tweener.update(TweenUpdate::Frame, 0.5f);
    owner.reset();
    // Gone from the count as soon as the owner is, without waiting for an update to sweep it out.
    EXPECT_EQ(tweener.activeCount(), 0u);
    tweener.update(TweenUpdate::Frame, 1.0f);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenerTest, TweenAddedByACallbackStartsOnTheNextUpdate) {
    add(a, 10)->onComplete([this] { add(b, 10); });
    tweener.update(TweenUpdate::Frame, 1.0f);
    // The new tween gets no time from the update that was running when it was added; otherwise the
    // full second would have taken it to 10.
    EXPECT_EQ(b, 0);
    EXPECT_EQ(tweener.activeCount(), 1u);
    tweener.update(TweenUpdate::Frame, 0.5f);
    EXPECT_FLOAT_EQ(b, 5);
}

TEST_F(TweenerTest, CallbackCompletingALaterTweenRunsItsCallbackOnce) {
    int target = 0;
    int laterCompletions = 0;
    // Completes the second tween before its turn comes. That tween would also reach its end in
    // this same update, so the update has to notice that it is finished, or its callback would run
    // twice.
    add(a, 10)->onComplete([&] { tweener.killTarget(&target, true); });
    add(b, 10)->setTarget(&target).onComplete([&] { ++laterCompletions; });
    tweener.update(TweenUpdate::Frame, 1.0f);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(laterCompletions, 1);
    EXPECT_EQ(tweener.activeCount(), 0u);
}

TEST_F(TweenerTest, CallbackKillingALaterTweenStopsItBeforeItMoves) {
    // The callback must reach a tween that is created after it, so it captures a holder that is
    // filled in two lines later.
    auto later = std::make_shared<std::shared_ptr<Tween>>();
    add(a, 10)->onComplete([&] { (*later)->kill(); });
    *later = add(b, 10, 2.0f);
    tweener.update(TweenUpdate::Frame, 1.0f);
    // Given its turn, a two-second tween would be at 5 after this update. Zero shows that a kill
    // takes effect within the running update.
    EXPECT_EQ(b, 0);
    EXPECT_FALSE((*later)->isActive());
}

TEST_F(TweenerTest, ClearFromACallbackIsSafe) {
    add(a, 10)->onComplete([this] {
        // Empties the tweener while update() is still going through it, then adds to it, so the
        // update must cope with both changes before it reaches the next tween.
        tweener.clear();
        add(c, 10);
    });
    auto survivor = add(b, 10, 2.0f);
    tweener.update(TweenUpdate::Frame, 1.0f);
    EXPECT_FALSE(survivor->isActive());
    // It was cleared before its turn, so it never moved.
    EXPECT_EQ(b, 0);
    EXPECT_EQ(tweener.activeCount(), 1u); // the one added after clearing
    tweener.update(TweenUpdate::Frame, 0.5f);
    // The tween added after clearing works normally from the next update on, and half a second
    // brings it to 5.
    EXPECT_FLOAT_EQ(c, 5);
}

} // namespace
} // namespace lf
