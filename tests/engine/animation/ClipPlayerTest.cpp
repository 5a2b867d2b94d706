/*
 * Drives a clip player through simulated time and checks which named events reach the recording
 * components on its object, and what the tracks are given. A test adds clips built in memory,
 * starts one by name, lets seconds() or frames() run the engine, then reads the relay's recorded
 * calls, the player's state or the log. Object, player and first relay come from the fixture, so
 * they are already created and enabled when a test begins. Clips must be added before play() asks
 * for them by name.
 */
#include "engine/animation/ClipPlayer.hpp"

#include <gtest/gtest.h>

#include "AnimationTestKit.hpp"
#include "engine/core/Weak.hpp"

namespace lf {
namespace {

using test::makeClip;
using test::RecordingCalls;
using Names = std::vector<std::string>;

class ClipPlayerTest : public test::AnimationFixture {
protected:
    ClipPlayerTest()
        : object(engine->createObject("enemy")), player(object.addComponent<ClipPlayer>()),
          relay(object.addComponent<RecordingCalls>()) {}

    // Initialised in declaration order, so object must stay first: the other two are components
    // added to it, and all three are references to things the engine owns.
    GameObject& object;
    ClipPlayer& player;
    RecordingCalls& relay;
};

class EventTiming : public ClipPlayerTest, public testing::WithParamInterface<float> {};

TEST_P(EventTiming, EachEventFiresOnceWhenPlaybackPassesIt) {
    float speed = GetParam();
    player.speed = speed;
    // The events are listed from last to first while the expected names run by time, so the firing
    // order cannot come from the order in the list.
    player.addClip(makeClip("attack", 1, false, {{1.0f, "End"}, {0.5f, "Middle"}, {0, "Begin"}}));
    ASSERT_TRUE(player.play("attack"));
    // The one-second clip takes 1/speed game seconds, so this runs for twice its length: 4 s at
    // speed 0.5, 0.02 s at speed 100.
    seconds(2.0 / speed);

    ASSERT_EQ(relay.names(), (Names{"Begin", "Middle", "End"}));
    for (const auto& call : relay.calls) {
        double eventTime = call.function == "Begin" ? 0 : call.function == "Middle" ? 0.5 : 1.0;
        // Fired in the first frame whose playback reaches the event.
        EXPECT_GE(call.gameSeconds + 1e-6, eventTime / speed) << call.function;
        // At speed 0.5 the Middle event is due at 0.5 / 0.5 = 1.0 game seconds and may come up to
        // one frame later; 1e-6 absorbs rounding.
        EXPECT_LE(call.gameSeconds, eventTime / speed + kFrameSeconds + 1e-6) << call.function;
    }
    EXPECT_FALSE(player.isPlaying());
    // The run covered twice the clip, so a time of exactly 1.0 shows that a clip without looping
    // is held at its end instead of running past it.
    EXPECT_DOUBLE_EQ(player.timeSeconds(), 1.0);
}

// At speed 100 the whole clip fits into 0.01 game seconds, so several events can fall due in the
// same frame and must still fire in time order.
INSTANTIATE_TEST_SUITE_P(Speeds, EventTiming, testing::Values(1.0f, 2.0f, 0.5f, 100.0f));

TEST_F(ClipPlayerTest, LoopingClipFiresItsEventsEveryCycle) {
    player.addClip(makeClip("idle", 0.5f, true, {{0, "Begin"}, {0.5f, "End"}, {0.25f, "Middle"}}));
    player.play("idle");
    seconds(1.2);
    // Cycles start at 0, 0.5 and 1.0; two of them have ended.
    EXPECT_EQ(relay.count("Begin"), 3);
    // Passed at 0.25 and 0.75; the third one, at 1.25, lies beyond the 1.2 s played.
    EXPECT_EQ(relay.count("Middle"), 2);
    EXPECT_EQ(relay.count("End"), 2);
    EXPECT_TRUE(player.isPlaying("idle"));

    // A frame far longer than the clip still fires every cycle it covers.
    relay.calls.clear();
    player.speed = 100;
    frames(1);
    // Playback goes on from about 1.2, so three ends and three begins mean that this single frame
    // crossed 1.5, 2.0 and 2.5.
    EXPECT_EQ(relay.count("End"), 3);
    EXPECT_EQ(relay.count("Begin"), 3);
}

TEST_F(ClipPlayerTest, RelayDestroyingItsObjectStopsTheRestOfThatUpdate) {
    // DestroyThis and Later share the time 0.2, so both are due in the same update, and Later is
    // skipped only if the player notices that the first call destroyed its object.
    player.addClip(makeClip("die", 1, false, {{0.2f, "DestroyThis"}, {0.2f, "Later"}, {0.9f, "End"}}));
    player.play("die");
    Names heard;
    // The names go to a local list because the relay is released together with its object, after
    // which relay.calls can no longer be read.
    relay.journal = &heard;
    Weak<GameObject> weak(&object);
    size_t objectsBefore = engine->objectCount();
    seconds(0.1);
    ASSERT_TRUE(weak);

    // Brings the clip to 0.25, just past the two events at 0.2 and well before End at 0.9.
    seconds(0.15);
    EXPECT_FALSE(weak) << "gone for the game at once";
    EXPECT_EQ(engine->objectCount(), objectsBefore - 1) << "released at the end of that frame";
    EXPECT_EQ(heard, Names{"DestroyThis"});
    EXPECT_TRUE(engine->log().entries().empty()) << "the skipped event is not an error";
}

struct MissingCase {
    const char* name;
    // Runs before the clip is added and started, so the player meets the object in its final
    // arrangement when Footstep falls due.
    std::function<void(GameObject&, RecordingCalls&)> arrange;
};

class MissingReceiver : public ClipPlayerTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReceiver, LogsAnErrorAndPlaybackGoesOn) {
    GetParam().arrange(object, relay);
    player.addClip(makeClip("walk", 0.5f, false, {{0.1f, "Footstep"}, {0.2f, "Hit"}}));
    player.play("walk");
    seconds(1);
    EXPECT_TRUE(logged("Animation event Footstep has no receiver"));
    // The half-second clip reached its end within the second played, so the unanswered event did
    // not hold playback up.
    EXPECT_FALSE(player.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingReceiver,
    testing::Values(MissingCase{"RelayWithoutThatName", [](GameObject&, RecordingCalls&) {}},
                    MissingCase{"DisabledRelay", [](GameObject&, RecordingCalls& r) { r.setEnabled(false); }},
                    MissingCase{"RelayOnAChild",
                                [](GameObject& o, RecordingCalls& r) {
                                    r.setEnabled(false);
                                    auto& child = o.engine().createObject("child", &o.transform());
                                    child.addComponent<RecordingCalls>();
                                }}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(ClipPlayerTest, EveryRelayOnTheObjectHearsTheEventInComponentOrder) {
    std::vector<std::string> order;
    // Added after the fixture's relay, which makes it the later of the two in component order.
    // Both handlers write to one list, so the order of the calls can be read from it.
    auto& second = object.addComponent<RecordingCalls>();
    relay.custom = [&] { order.push_back("first"); };
    second.custom = [&] { order.push_back("second"); };
    player.addClip(makeClip("cheer", 0.2f, false, {{0.1f, "Custom"}}));
    player.play("cheer");
    seconds(0.5);
    EXPECT_EQ(order, (Names{"first", "second"}));
}

TEST_F(ClipPlayerTest, PlayRestartsAndUnknownClipIsRefused) {
    player.addClip(makeClip("hit", 1, false, {{0, "Begin"}}));
    player.play("hit");
    seconds(0.5);
    EXPECT_TRUE(player.play("hit"));
    // Read before another frame runs: play() on the clip already playing puts the time back to 0
    // at once. Begin sits at 0 and is therefore due again, which is why one frame is enough for
    // the second count.
    EXPECT_DOUBLE_EQ(player.timeSeconds(), 0);
    frames(1);
    EXPECT_EQ(relay.count("Begin"), 2);

    EXPECT_FALSE(player.play("jump"));
    EXPECT_TRUE(logged("Animation clip jump is not on enemy"));
    EXPECT_TRUE(player.isPlaying("hit")) << "a refused play leaves the current clip alone";
}

TEST_F(ClipPlayerTest, EventStartingAnotherClipEndsTheOldClipsUpdate) {
    // Both events are due at 0.1, and the handler of the first switches clips while the player is
    // still working through them. Later belongs to the clip that was left, so it must not fire any
    // more.
    player.addClip(makeClip("first", 1, false, {{0.1f, "Custom"}, {0.1f, "Later"}}));
    player.addClip(makeClip("second", 1, false, {{0, "Begin"}}));
    relay.custom = [&] { player.play("second"); };
    player.play("first");
    seconds(0.2);
    EXPECT_EQ(relay.count("Later"), 0);
    EXPECT_TRUE(player.isPlaying("second"));
    EXPECT_EQ(relay.count("Begin"), 1);
}

TEST_F(ClipPlayerTest, TrackSwitchesAChildOnAndOffAndEndsOnTheFinalValue) {
    auto& glow = engine->createObject("Glow", &object.transform());
    // Captured by reference in the second track, so it has to live as long as the clip is played.
    // The start value of -1 lies outside the clip and cannot be mistaken for a sample.
    float sampled = -1;
    auto clip = makeClip("flash", 1, false);
    clip->tracks.push_back([](GameObject& animated, float t) {
        // On from 0.25 up to but not including 0.75, so the checks near 0.1, 0.5 and 0.9 see off,
        // on and off.
        animated.transform().find("Glow")->gameObject().setActive(t >= 0.25f && t < 0.75f);
    });
    clip->tracks.push_back([&sampled](GameObject&, float t) { sampled = t; });
    player.addClip(clip);
    player.play("flash");

    seconds(0.1);
    EXPECT_FALSE(glow.activeSelf());
    seconds(0.4);
    EXPECT_TRUE(glow.activeSelf());
    seconds(0.4);
    EXPECT_FALSE(glow.activeSelf());
    // Takes the total to 1.4 s, past the end of the clip. The last sample must be 1.0 itself, not
    // the last frame time before it, or a track could stop short of its final value.
    seconds(0.5);
    EXPECT_FLOAT_EQ(sampled, 1.0f);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, TimeScaleZeroFreezesPlayback) {
    float sampled = -1;
    auto clip = makeClip("spin", 1, true, {{0.5f, "Middle"}});
    clip->tracks.push_back([&sampled](GameObject&, float t) { sampled = t; });
    player.addClip(clip);
    player.play("spin");
    seconds(0.2);
    float frozenAt = sampled;

    engine->time().timeScale = 0;
    // Counted in frames, since game time stands still at a time scale of 0.
    frames(120);
    EXPECT_FLOAT_EQ(sampled, frozenAt);
    EXPECT_EQ(relay.count("Middle"), 0);

    engine->time().timeScale = 1;
    // Playback resumes near 0.2 and reaches about 0.6, which passes Middle at 0.5 once.
    seconds(0.4);
    EXPECT_EQ(relay.count("Middle"), 1);
}

TEST_F(ClipPlayerTest, PlaysAutomaticallyAtEverySwitchOnAndStopsAtSwitchOff) {
    player.playAutomatically = "idle";
    player.addClip(makeClip("idle", 1, true, {{0, "Begin"}}));
    // The player was switched on in the fixture, before playAutomatically had a value, so the
    // object goes off and on again to start the clip.
    object.setActive(false);
    object.setActive(true);
    EXPECT_TRUE(player.isPlaying("idle"));
    seconds(0.3);
    object.setActive(false);
    EXPECT_FALSE(player.isPlaying());
    object.setActive(true);
    // Playback begins again at 0 instead of going on from 0.3. The two runs of 0.3 s and 0.1 s
    // stay within the first cycle of the one-second loop, so Begin counts once for each.
    EXPECT_DOUBLE_EQ(player.timeSeconds(), 0);
    seconds(0.1);
    EXPECT_EQ(relay.count("Begin"), 2);
}

} // namespace
} // namespace lf
