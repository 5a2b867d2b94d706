/*
 * Runs a laser hero on a headless engine and times its attack in game seconds, from the first wait
 * through beam on and beam off to the end. The roster's attack level is the input: it sets the
 * wait and the clip speed, and the clip speed in turn moves the beam. Each runUntil call steps on
 * from the frame where the last one stopped, so moments must be awaited in the order they happen.
 */
#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"

#include "game/hero/HeroTestKit.hpp"

namespace lf {
namespace {

constexpr double kSlack = 0.05;

class LaserAttack : public test::HeroScene {
protected:
    // The single frame runs the scene start, where the hero reads its wait, so the roster's level
    // must be set before this call.
    HeroEyeBoltHandler& addLaser() {
        HeroEyeBoltHandler& hero = addHero<HeroEyeBoltHandler>(setupOf(HeroKind::Laser));
        engine->frameHeadless();
        return hero;
    }

    GameObject& beamOf(HeroEyeBoltHandler& hero) {
        return hero.heroAnimator->transform().find("Beam")->gameObject();
    }
};

TEST_F(LaserAttack, TheLevelSetsTheFirstWaitTheClipSpeedAndTheBeamTimes) {
    struct Case {
        int32_t level;
        float delay;
        float clipSpeed;
    };
    // The setup's lists hold four entries, so level 6 reads the last ones: a wait of 3 and a speed
    // of 2.
    for (auto [level, delay, clipSpeed] : {Case{0, 6, 1}, {2, 4, 1.5f}, {6, 3, 2}}) {
        SCOPED_TRACE(level);
        relaunch();
        buildManagers();
        roster->currentAttackLevel = level;
        HeroEyeBoltHandler& hero = addLaser();
        EXPECT_FLOAT_EQ(hero.timetoAttack, delay) << "read at scene start";
        GameObject& beam = beamOf(hero);

        double start = runUntil([&] { return hero.attacking(); });
        EXPECT_NEAR(start, delay, kSlack);
        EXPECT_EQ(anim(hero.heroAnimator), HeroEyeBoltHandler::Attack);
        EXPECT_FLOAT_EQ(hero.heroAnimator->getFloat("AnimSpeed"), clipSpeed);
        double on = runUntil([&] { return beam.activeSelf(); });
        EXPECT_EQ(audio->volumesOf(test::heroSounds().laser), (std::vector<float>{0.25f}));
        double off = runUntil([&] { return !beam.activeSelf(); });
        double end = runUntil([&] { return !hero.attacking(); });
        EXPECT_EQ(anim(hero.heroAnimator), HeroEyeBoltHandler::Idle);

        // Clip moments shrink with the speed: at 2 the beam is on after 0.175 s, off after 0.625
        // s, and the attack ends after 0.75 s.
        EXPECT_NEAR(on - start, 0.35 / clipSpeed, kSlack);
        EXPECT_NEAR(off - start, 1.25 / clipSpeed, kSlack);
        EXPECT_NEAR(end - start, 1.5 / clipSpeed, kSlack);
    }
}

TEST_F(LaserAttack, AnUpgradeDuringTheBeamKeepsTheClipSpeedButShortensTheNextWait) {
    HeroEyeBoltHandler& hero = addLaser();
    GameObject& beam = beamOf(hero);
    double start = runUntil([&] { return hero.attacking(); });
    runUntil([&] { return beam.activeSelf(); });
    // Level 1 has clip speed 1.25, which would end the attack after 1.2 s if it took effect at
    // once.
    roster->currentAttackLevel = 1;
    double end = runUntil([&] { return !hero.attacking(); });
    EXPECT_NEAR(end - start, 1.5, kSlack) << "the running clip keeps its speed";
    EXPECT_FLOAT_EQ(hero.timetoAttack, 5) << "re-read at the attack end";
    double next = runUntil([&] { return hero.attacking(); });
    EXPECT_NEAR(next - end, 5, kSlack);
    EXPECT_FLOAT_EQ(hero.heroAnimator->getFloat("AnimSpeed"), 1.25f);
}

} // namespace
} // namespace lf
