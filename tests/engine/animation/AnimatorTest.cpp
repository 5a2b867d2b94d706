/*
 * Tests how an Animator chooses states, times their clips, fires events and applies poses. The
 * fixture builds one object with three states and a selector that maps the "Anim" parameter to a
 * state name; tests change parameters, advance time and read the state, the playhead and the
 * recorded events. Tests that force a state with play() remove the selector first, since it would
 * otherwise choose again on the next frame.
 */
#include "engine/animation/Animator.hpp"

#include <gtest/gtest.h>

#include "AnimationTestKit.hpp"
#include "engine/render/SceneDrawList.hpp"

namespace lf {
namespace {

using test::makeClip;
using test::RecordingCalls;

// The content's usual rule: "Anim" 0 idles, 1 attacks, 2 plays the after-hit.
std::string byAnim(const Animator& animator) {
    // The default also covers an "Anim" that was never set, so a new animator idles.
    switch (animator.getInteger("Anim")) {
    case 1:
        return "Attack";
    case 2:
        return "AfterHit";
    default:
        return "Idle";
    }
}

class AnimatorTest : public test::AnimationFixture {
protected:
    AnimatorTest()
        : object(engine->createObject("enemy")), animator(object.addComponent<Animator>()),
          relay(object.addComponent<RecordingCalls>()) {
        // Idle is added first, which makes it the state the animator starts in and returns to when
        // switched back on. Only Attack names a speed parameter.
        animator.addState("Idle", makeClip("idle", 1, true, {{0, "Begin"}}));
        animator.addState("Attack", makeClip("attack", 1, false, {{0.5f, "Hit"}, {1, "End"}}), "AttackSpeed");
        animator.addState("AfterHit", makeClip("afterHit", 0.5f, false, {{0.5f, "Later"}}));
        animator.setStateSelector(byAnim);
    }

    // The engine owns all three. The declaration order matters, because animator and relay are
    // initialised from object.
    GameObject& object;
    Animator& animator;
    RecordingCalls& relay;
};

TEST_F(AnimatorTest, SelectorPicksTheStateAndEnteringRestartsItsClip) {
    frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(relay.count("Begin"), 1);

    animator.setInteger("Anim", 1);
    EXPECT_EQ(animator.currentState(), "Idle") << "the rule is read on the next frame";
    // 0.6 s passes the Hit at 0.5 s but not the End at 1 s, so the next switch interrupts the
    // attack.
    seconds(0.6);
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_EQ(relay.count("Hit"), 1);

    animator.setInteger("Anim", 2);
    // Twice the length of the 0.5 s after-hit clip: its event at the very end has fired once and
    // the playhead stays at 1.
    seconds(1);
    EXPECT_EQ(animator.currentState(), "AfterHit");
    EXPECT_EQ(relay.count("End"), 0) << "left before the attack ended";
    EXPECT_EQ(relay.count("Later"), 1);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1) << "a one-shot state holds its end";

    animator.setInteger("Anim", 0);
    frames(1);
    // Re-entering Idle starts its clip from 0 again, so the event at time 0 fires a second time.
    EXPECT_EQ(relay.count("Begin"), 2);
}

struct SpeedCase {
    const char* name;
    float speed;
    // Tells a parameter that was never set, which counts as speed 1, from one set to 0, which
    // freezes the clip.
    bool setParameter;
    float parameter;
    float expectedNormalized; // after 0.25 s in the attack
};

class PlaybackSpeed : public AnimatorTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(PlaybackSpeed, IsTheAnimatorSpeedTimesTheStatesParameter) {
    animator.speed = GetParam().speed;
    if (GetParam().setParameter) {
        animator.setFloat("AttackSpeed", GetParam().parameter);
    }
    animator.setInteger("Anim", 1);
    // 15 frames are 0.25 s of a 1 s clip, so the expected value is 0.25 times both speeds: 0.5 * 3
    // * 0.25 = 0.375. A negative product does not play backwards; the playhead stays at 0.
    frames(15);
    EXPECT_NEAR(animator.normalizedTime(), GetParam().expectedNormalized, 1e-4f);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PlaybackSpeed,
                         testing::Values(SpeedCase{"ParameterUnset", 1, false, 0, 0.25f},
                                         SpeedCase{"ParameterDoubles", 1, true, 2, 0.5f},
                                         SpeedCase{"ParameterZeroFreezes", 1, true, 0, 0},
                                         SpeedCase{"BothMultiply", 0.5f, true, 3, 0.375f},
                                         SpeedCase{"NegativeHolds", 1, true, -2, 0}),
                         [](const testing::TestParamInfo<SpeedCase>& info) { return info.param.name; });

TEST_F(AnimatorTest, PlayForcesAStateUntilTheRuleDisagrees) {
    animator.setStateSelector(nullptr);
    EXPECT_TRUE(animator.play("Attack"));
    // Twice the clip's length, yet End fires once: a clip that does not loop stays at its end
    // until it is played again.
    seconds(2);
    EXPECT_EQ(animator.currentState(), "Attack");
    EXPECT_EQ(relay.count("End"), 1);
    EXPECT_TRUE(animator.play("Attack")) << "playing the current state restarts it";
    seconds(2);
    EXPECT_EQ(relay.count("End"), 2);

    // A failed play() returns false, logs the missing state and leaves the current one running.
    EXPECT_FALSE(animator.play("Fly"));
    EXPECT_TRUE(logged("Animator state Fly is not on enemy"));
    EXPECT_EQ(animator.currentState(), "Attack");
}

TEST_F(AnimatorTest, UnknownStateFromTheRuleIsReportedOnceAndIgnored) {
    animator.setStateSelector([](const Animator&) { return std::string("Dance"); });
    // About 30 frames in which the rule keeps naming the missing state, yet only one log entry is
    // expected.
    seconds(0.5);
    EXPECT_EQ(animator.currentState(), "Idle");
    size_t errors = 0;
    for (const LogEntry& e : engine->log().entries()) {
        errors += e.text == "Animator state Dance is not on enemy";
    }
    EXPECT_EQ(errors, 1u);
}

TEST_F(AnimatorTest, SwitchOnStartsOverInTheFirstStateKeepingParameters) {
    animator.setInteger("Anim", 1);
    seconds(0.3);
    // The reset to the first state shows at once, with no frame run in between. "Anim" is still 1,
    // so the next frame goes back to Attack.
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.getInteger("Anim"), 1);
    frames(1);
    EXPECT_EQ(animator.currentState(), "Attack");
}

TEST_F(AnimatorTest, EventDestroyingTheObjectEndsThatUpdate) {
    // Both events are due at the same moment. Once the first has destroyed the object, the second
    // must not reach it.
    animator.addState("Death", makeClip("death", 1, false, {{0.1f, "DestroyThis"}, {0.1f, "Later"}}));
    std::vector<std::string> heard;
    // The relay is destroyed together with its object, so what it heard has to be kept in a list
    // outside it.
    relay.journal = &heard;
    animator.setStateSelector(nullptr);
    animator.play("Death");
    seconds(0.5);
    EXPECT_EQ(heard, std::vector<std::string>{"DestroyThis"});
    EXPECT_EQ(engine->objectCount(), 0u);
    EXPECT_TRUE(engine->log().entries().empty());
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheState) {
    animator.setInteger("Anim", 1);
    seconds(0.2);
    float frozen = animator.normalizedTime();
    engine->time().timeScale = 0;
    // Counted in frames because game time no longer moves. At normal speed 120 frames would be 2
    // s, well past the Hit at 0.5 s.
    frames(120);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), frozen);
    EXPECT_EQ(relay.count("Hit"), 0);
}

// A pose track sets only what the picture shows: headless frames advance the clip without it, and
// the frame about to be drawn gets the pose at the playhead, once per advance.
TEST_F(AnimatorTest, PoseTracksWaitForTheFrameThatIsDrawn) {
    auto bob = makeClip("bob", 1, true);
    std::vector<float> everyAdvance, posed;
    // A plain track runs on each advance and notes the playhead, which gives the values the pose
    // track is compared with.
    bob->tracks.push_back([&](GameObject&, float t) { everyAdvance.push_back(t); });
    bob->poseTracks.push_back([&](GameObject& o, float t) {
        posed.push_back(t);
        o.transform().setLocalPosition({0, t, 0});
    });
    animator.setStateSelector(nullptr);
    animator.addState("Bob", bob);
    animator.play("Bob");
    frames(30);
    EXPECT_EQ(everyAdvance.size(), 30u);
    EXPECT_TRUE(posed.empty());

    SceneDrawList::build(*engine, {320, 240}); // what every picture of the scene is drawn from
    ASSERT_EQ(posed.size(), 1u);
    // Thirty advances lead to a single pose, taken at the latest playhead and not at the ones in
    // between.
    EXPECT_EQ(posed[0], everyAdvance.back());
    EXPECT_EQ(object.transform().localPosition().y, everyAdvance.back());
    engine->poseForDrawing();
    EXPECT_EQ(posed.size(), 1u) << "nothing moved since";

    // The extra frame makes a new pose due, so only the switched-off object explains why none is
    // applied.
    frames(1);
    object.setActive(false);
    engine->poseForDrawing();
    EXPECT_EQ(posed.size(), 1u) << "not drawn while switched off";
    object.setActive(true);
    // Switching the object on put the animator back in its first state, so Bob has to be played
    // again. The two frames that follow still give just one pose.
    animator.play("Bob");
    frames(2);
    engine->poseForDrawing();
    ASSERT_EQ(posed.size(), 2u);
    EXPECT_EQ(posed[1], everyAdvance.back());
}

TEST_F(AnimatorTest, ASlotIsItsParameterAndTakingOneSetsNothing) {
    int slot = animator.floatSlot("AttackSpeed");
    EXPECT_EQ(animator.floatSlot("AttackSpeed"), slot);
    animator.setInteger("Anim", 1);
    frames(15);
    // Had taking the slot stored a 0, the clip would stand still here.
    EXPECT_NEAR(animator.normalizedTime(), 0.25f, 1e-4f) << "an unset speed parameter counts as 1";
    animator.setFloat(slot, 2);
    EXPECT_EQ(animator.getFloat("AttackSpeed"), 2);
    frames(15);
    // 0.25 from the first 15 frames plus 0.25 s at speed 2 makes 0.75: a new speed applies from
    // then on and does not rescale what was already played.
    EXPECT_NEAR(animator.normalizedTime(), 0.75f, 1e-4f);
}

} // namespace
} // namespace lf
