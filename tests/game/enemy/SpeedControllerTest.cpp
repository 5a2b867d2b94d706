/*
 * Checks the tap boost that doubles the game speed for a fifth of a second, the feedback a press
 * gives, and the two-step tutorial that ends with a boost. The Boost fixture marks the tutorial as
 * done, boots and waits until the field is free, then clicks the button directly or presses the
 * pointer and samples globalSpeed as game time passes. The tutorial test uses the plain fixture
 * instead, since it needs the untouched first-launch state. It relaunches the game to see which
 * steps were stored.
 */
#include "game/enemy/SpeedController.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/HapticsMotor.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/presentation/AnimationCalls.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

class Boost : public test::GameFixture {
protected:
    void SetUp() override {
        // Step 2 is the finished tutorial. It has to be stored before boot() so that the game
        // starts without tutorial panels.
        prefs().setInt("TutorialStep", 2);
        boot();
        engine->runGameSeconds(4); // the versus screen covers the field at first
        speed = SpeedController::instance;
    }
    // Taps the boost button every `interval` game seconds for `seconds`, recording the lowest and
    // highest speed seen after the first tap took effect.
    std::pair<float, float> tapEvery(double interval, double seconds) {
        // The starting values lie outside the expected speeds, so the first sample replaces both.
        float lo = 10, hi = 0;
        double nextTap = engine->time().time;
        double end = engine->time().time + seconds;
        bool started = false;
        while (engine->time().time < end) {
            // The small tolerance keeps rounding in the summed frame times from delaying a tap by
            // a whole frame.
            if (engine->time().time >= nextTap - 1e-9) {
                speed->clickButton->click();
                // Counting from the planned time rather than the current one keeps late frames
                // from stretching the interval.
                nextTap += interval;
            }
            engine->frameHeadless();
            // The frame of the first tap is left out, so the normal speed before the boost cannot
            // count as the lowest.
            if (started) {
                lo = std::min(lo, speed->globalSpeed);
                hi = std::max(hi, speed->globalSpeed);
            }
            started = true;
        }
        return {lo, hi};
    }
    SpeedController* speed = nullptr;
};

TEST_F(Boost, OneTapHoldsDoubleSpeedForAFifthOfASecond) {
    int taps = engine->haptics().tapCount();
    speed->clickButton->click();
    // The tap is felt within click() itself, before a frame has run.
    EXPECT_EQ(engine->haptics().tapCount(), taps + 1);
    frames(1);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 2);
    // The two waits bracket the 0.2 second limit: still double after about 0.18 seconds, back to 1
    // after about 0.23.
    engine->runGameSeconds(0.18);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 2);
    engine->runGameSeconds(0.05);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 1);
}

TEST_F(Boost, TapsCloseTogetherKeepTheBoostAndTapsFarApartLetItDrop) {
    struct Case {
        double interval;
        float lowest;
    };
    // Taps 0.15 seconds apart renew the boost before its 0.2 seconds are over, so it never drops.
    // At 0.3 seconds about 0.1 second of normal speed lies between taps.
    for (auto [interval, lowest] : {Case{0.15, 2.0f}, {0.3, 1.0f}}) {
        auto [lo, hi] = tapEvery(interval, 2.0);
        EXPECT_FLOAT_EQ(lo, lowest) << interval;
        EXPECT_FLOAT_EQ(hi, 2.0f) << interval;
        // Lets the last boost run out, so the next interval starts from normal speed.
        engine->runGameSeconds(0.5);
    }
}

TEST_F(Boost, AFrozenClockHoldsTheBoost) {
    speed->clickButton->click();
    frames(1);
    engine->time().timeScale = 0;
    // Frames go by but game time stands still, so the boost must be timed by game time to survive
    // this.
    frames(240);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 2);
    engine->time().timeScale = 1;
    engine->runGameSeconds(0.25);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 1);
}

TEST_F(Boost, EveryPressLeavesOneTouchImageThatRemovesItself) {
    // Touch images are counted through the AnimationCalls component they carry.
    auto touchImages = [&] { return engine->findComponents<AnimationCalls>().size(); };
    engine->input().pressPointer({270, 880});
    frames(1);
    engine->input().releasePointer();
    ASSERT_EQ(touchImages(), 1u);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 1) << "a press outside the boost button does not boost";

    auto* boost = speed->clickButton->gameObject().getComponent<RectTransform>();
    engine->input().pressPointer(boost->worldRect().center());
    frames(2);
    engine->input().releasePointer();
    // The first image is still playing when the second press comes, so both are found. Half a
    // second later both are gone.
    EXPECT_EQ(touchImages(), 2u);
    EXPECT_FLOAT_EQ(speed->globalSpeed, 2);
    engine->runGameSeconds(0.5);
    EXPECT_EQ(touchImages(), 0u);
}

// Where the device has a motor, a tap on the boost vibrates it while the VIBRATION switch is on.
TEST_F(Boost, BoostTapsVibrateTheMotorOnlyWhileVibrationIsOn) {
    struct Motor : HapticsMotor {
        void vibrate(int) override { ++pulses; }
        int pulses = 0;
    } motor;
    // The engine outlives this local motor, so the pointer is taken back at the end of the test
    // before the motor goes out of scope.
    engine->haptics().setMotor(&motor);
    speed->clickButton->click();
    EXPECT_EQ(motor.pulses, 1);
    GameManager::instance->ToggleVibration();
    EXPECT_EQ(engine->prefs().getInt("vibration"), 0);
    speed->clickButton->click();
    EXPECT_EQ(motor.pulses, 1) << "switched off";
    GameManager::instance->ToggleVibration();
    speed->clickButton->click();
    EXPECT_EQ(motor.pulses, 2);
    engine->haptics().setMotor(nullptr);
}

// The mark is drawn centred on the press wherever it falls: over the field, on a button, in the
// banner strip below the game's layout, in a corner.
TEST_F(Boost, TheTouchMarkIsDrawnAtTheFinger) {
    Vec2 boost = speed->clickButton->gameObject().getComponent<RectTransform>()->worldRect().center();
    for (Vec2 press : {Vec2{270, 880}, boost, Vec2{95, 85}, Vec2{300, 20}, Vec2{535, 955}, Vec2{4, 4}}) {
        SCOPED_TRACE(testing::Message() << "press at " << press.x << ", " << press.y);
        engine->input().pressPointer(press);
        frames(1);
        engine->input().releasePointer();
        auto marks = engine->findComponents<AnimationCalls>();
        ASSERT_FALSE(marks.empty());
        Vec2 drawn = marks.back()->gameObject().getComponent<RectTransform>()->worldRect().center();
        EXPECT_NEAR(drawn.x, press.x, 0.5f);
        EXPECT_NEAR(drawn.y, press.y, 0.5f);
        // Waiting lets this mark remove itself, so the next press does not find an old one in the
        // list.
        engine->runGameSeconds(0.5);
    }
}

using Tutorial = test::GameFixture;

// A purchase leads from the first panel to the second, and a boost then ends the tutorial.
// Quitting between the two starts it over, because only the final step reaches the preferences.
TEST_F(Tutorial, WalksThroughBothStepsOnceAndStoresOnlyTheEnd) {
    boot();
    TutorialManager& t = *TutorialManager::Instance;
    auto shown = [&](int i) { return t.tutorialPanels.at(i)->activeSelf(); };
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    auto* boost = SpeedController::instance->clickButton;
    boost->click();
    EXPECT_TRUE(shown(0)) << "a boost before the first purchase changes nothing";
    EXPECT_FALSE(prefs().hasKey("TutorialStep"));

    engine->findObject("EnemyLevelButton")->getComponent<Button>()->click();
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    relaunchAndBoot();
    // The manager is fetched again here, as t refers to the one from before the relaunch.
    EXPECT_TRUE(TutorialManager::Instance->tutorialPanels.at(0)->activeSelf()) << "step 1 is not stored";

    InGameUIManager::instance->AddCoin(100); // the first level was bought before the relaunch
    engine->findObject("EnemyLevelButton")->getComponent<Button>()->click();
    // Counted after the purchase, so that the one extra write can only come from the boost that
    // ends the tutorial.
    int writes = prefs().writeCount();
    SpeedController::instance->clickButton->click();
    EXPECT_EQ(TutorialManager::Instance->step(), 2);
    EXPECT_EQ(prefs().getInt("TutorialStep"), 2);
    EXPECT_EQ(prefs().writeCount(), writes + 1) << "the end of the tutorial is flushed at once";
    relaunchAndBoot();
    for (GameObject* panel : TutorialManager::Instance->tutorialPanels) {
        EXPECT_FALSE(panel->activeSelf());
    }
}

} // namespace
} // namespace lf
