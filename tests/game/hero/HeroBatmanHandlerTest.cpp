/*
 * Tests the thrower's attack from wind-up to catch: when each stage happens, where the projectile
 * flies, and what a time scale of 0 does to it. Two objects stand for the thrown item, one shown
 * in the hand and one in flight, and switching between them marks the launch and the catch. Tests
 * step the engine until such a switch or the attacking flag changes, then compare the game times
 * of those events.
 */
#include "game/hero/batman/HeroBatmanHandler.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"
#include "game/hero/HeroTestKit.hpp"

namespace lf {
namespace {

// Tolerance in seconds, three frames at 60 a second: events are noticed at frame ends, so measured
// times can't match the nominal ones exactly.
constexpr double kSlack = 0.05;

class ThrowerAttack : public test::HeroScene {
protected:
    // One frame runs before the hero is handed out, so tests meet it already started.
    HeroBatmanHandler& addThrower() {
        HeroBatmanHandler& hero = addHero<HeroBatmanHandler>(setupOf(HeroKind::Thrower));
        engine->frameHeadless();
        return hero;
    }

    // Counts entries whose text matches exactly. The log belongs to the current engine, so the
    // count starts over after a relaunch.
    size_t attackLines() const {
        const auto& lines = engine->log().entries();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [](const LogEntry& e) { return e.text == "Attack_calls"; }));
    }
};

TEST_F(ThrowerAttack, EveryThrowTakesTheSameTimeAndDelayWhateverTheAttackLevel) {
    // Level 7 lies beyond the four capped levels. All three must give identical timings, since
    // this hero keeps its timetoAttack of 1 s at any roster level.
    for (int32_t level : {0, 3, 7}) {
        SCOPED_TRACE(level);
        relaunch();
        buildManagers();
        roster->currentAttackLevel = level;
        HeroBatmanHandler& hero = addThrower();
        GameObject& flying = *hero.buzzToThrow;

        double start = runUntil([&] { return hero.attacking(); });
        EXPECT_NEAR(start, 1, kSlack) << "the scene's timetoAttack, not the per-level list";
        EXPECT_EQ(attackLines(), 1u);
        EXPECT_EQ(anim(hero.heroAnimator), HeroBatmanHandler::Attack);
        double launch = runUntil([&] { return flying.activeSelf(); });
        // The hand's copy is hidden while the other one flies and comes back at the catch, so the
        // two are not seen together.
        EXPECT_FALSE(hero.buzzToShow->activeSelf());
        double caught = runUntil([&] { return !flying.activeSelf(); });
        EXPECT_TRUE(hero.buzzToShow->activeSelf());
        EXPECT_EQ(anim(hero.heroAnimator), HeroBatmanHandler::kCatch);
        double end = runUntil([&] { return !hero.attacking(); });
        EXPECT_EQ(anim(hero.heroAnimator), HeroBatmanHandler::Idle);
        double next = runUntil([&] { return hero.attacking(); });

        // The throw adds up as 0.9 s of wind-up, 1.5 s of flight out and back, and about 0.65 s of
        // catching, which makes 3.05 s. The next charge begins only after that.
        EXPECT_NEAR(launch - start, 0.9, kSlack);
        EXPECT_NEAR(caught - launch, 1.5, kSlack);
        EXPECT_NEAR(end - start, 3.05, kSlack);
        EXPECT_NEAR(next - end, 1, kSlack);
        EXPECT_FLOAT_EQ(hero.timetoAttack, 1);
        EXPECT_EQ(attackLines(), 2u) << "one line per throw";
        EXPECT_EQ(audio->volumesOf(test::heroSounds().shot), (std::vector<float>{0.25f}))
            << "the first throw clip's sound event; the second one's is still to come";
    }
}

TEST_F(ThrowerAttack, TheProjectileFliesSixUnitsForwardAndBackToTheLaunchPoint) {
    HeroBatmanHandler& hero = addThrower();
    GameObject& flying = *hero.buzzToThrow;
    ASSERT_GT(runUntil([&] { return flying.activeSelf(); }), 0);
    Vec3 launch = hero.buzzToShow->transform().position();
    Vec3 first = flying.transform().position();
    EXPECT_NEAR(first.x, launch.x, 1e-4);
    EXPECT_NEAR(first.y, launch.y, 1e-4);
    // Six units in 0.75 s is 8 units a second, or about 0.133 in one frame.
    EXPECT_NEAR(first.z - launch.z, 6 / 0.75 / 60, 1e-3) << "one frame of flight from the hand";
    // The hand moving during the flight does not move the point it comes back to.
    hero.buzzToShow->transform().setLocalPosition({-0.3f, 0.2f, 0});
    float farthest = 0;
    Vec3 last;
    while (flying.activeSelf()) {
        last = flying.transform().position();
        farthest = std::max(farthest, last.z - launch.z);
        EXPECT_NEAR(last.x, launch.x, 1e-4);
        engine->frameHeadless();
    }
    // At about 0.133 a frame, the nearest sample can miss the turning point by roughly 0.067,
    // hence the wide tolerance.
    EXPECT_NEAR(farthest, 6, 0.1);
    EXPECT_NEAR(distance(flying.transform().position(), launch), 0, 1e-4);
}

TEST_F(ThrowerAttack, TimeScaleZeroHoldsTheThrowWhereItIs) {
    HeroBatmanHandler& hero = addThrower();
    double start = runUntil([&] { return hero.attacking(); });
    // 0.4 s falls inside the 0.9 s wind-up, so the projectile hasn't left the hand when time
    // stops.
    engine->runGameSeconds(0.4);
    engine->time().timeScale = 0;
    // 240 frames would be 4 s at normal speed, more than a whole throw, so any progress during the
    // freeze would show.
    for (int i = 0; i < 240; ++i) {
        engine->frameHeadless();
    }
    EXPECT_FALSE(hero.buzzToThrow->activeSelf()) << "the wind-up wait is frozen";
    EXPECT_TRUE(hero.attacking());
    engine->time().timeScale = 1;
    double end = runUntil([&] { return !hero.attacking(); });
    EXPECT_NEAR(end - start, 3.05, kSlack) << "in game time the throw lasts as long as ever";
}

} // namespace
} // namespace lf
