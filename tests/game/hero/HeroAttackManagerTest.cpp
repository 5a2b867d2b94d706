/*
 * Tests the attack cycle shared by heroes: wait for activation, spend the pattern delay, charge
 * for timetoAttack seconds, attack, then start charging again. A minimal hero records the frame of
 * each attack and stays in it until the test calls endAttack, so the timing depends on the base
 * class alone. Time moves in frames of a quarter second, which floats hold exactly, so expected
 * results are whole frame counts. Ending an attack is also the moment when the next hero in the
 * roster gets activated, provided it is switched on.
 */
#include "game/hero/HeroAttackManager.hpp"

#include <optional>

#include "game/hero/HeroTestKit.hpp"

namespace lf {
namespace {

// The smallest hero: attacks as soon as it is ready and holds the attack until the test ends it.
class ProbeHero : public HeroAttackManager {
public:
    // Frame numbers at which attacks started; the size doubles as the number of attacks so far.
    std::vector<int64_t> attackFrames;

    // These three make protected steps of the base class callable from a test.
    void endAttack() { ResetAttackTimer(); }
    int32_t level() const { return GetCurrentAttackLevel(); }
    void readDelay() { SetVariablesByAttackLevel(); }

protected:
    void onStart() override { ParentStart(); }
    // Starting does nothing but record, so attacking() stays true until endAttack; no second
    // attack can begin before that.
    void HeroAttackStart() override { attackFrames.push_back(engine().time().frameCount); }
};

class HeroAttackCycle : public test::HeroScene {
protected:
    // The settings are in place before the hero sees its first frame. Call order matters: each
    // probe goes to the end of the roster's list, and that order decides who succeeds whom.
    ProbeHero& addProbe(bool activated, float patternDelay, float timetoAttack, bool switchedOn = true) {
        GameObject& object = engine->createObject("Probe");
        auto& hero = object.addComponent<ProbeHero>();
        hero.isActivated = activated;
        hero.patternDelay = patternDelay;
        hero.timetoAttack = timetoAttack;
        // The values differ from the timetoAttack passed in by most tests, so a delay taken from
        // this list by mistake would shift the frame counts.
        hero.attackDelayByLevel = {4, 3, 2, 1};
        object.setActive(switchedOn);
        roster->allHeroes.push_back(&hero);
        return hero;
    }

    // Frames of exactly a quarter second, so the sums below are exact.
    void quarterFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(0.25);
        }
    }

    // Frames until the hero's next attack starts, counted from now.
    int framesToNextAttack(ProbeHero& hero, int limit = 200) {
        // A result of 1 means the very next frame attacked, and -1 that none did within the limit.
        // Attacks begun before the call don't count.
        size_t before = hero.attackFrames.size();
        for (int i = 1; i <= limit; ++i) {
            engine->frame(0.25);
            if (hero.attackFrames.size() > before) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(HeroAttackCycle, FirstAttackFrameFollowsActivationPatternDelayAndInclusiveReadyTest) {
    struct Case {
        const char* name;
        bool activated;
        float patternDelay;
        float timetoAttack;
        float timeScale;
        std::optional<int64_t> firstAttackFrame; // 1 = the scene's first frame
        float patternDelayAfter;
    };
    // With a pattern delay of 0.5, frames 1 and 2 spend it and frames 3 to 6 charge 0.25 each,
    // reaching 1 s on the sixth. A delay of 0.3 also takes two frames, going 0.3, 0.05, -0.2; the
    // overshoot is not credited to the charge.
    const Case cases[] = {
        {"inactive hero never attacks and keeps its pattern delay", false, 0.5f, 1, 1, std::nullopt, 0.5f},
        {"ready test is inclusive: 1 s in frames of 0.25 s is the fourth", true, 0, 1, 1, 4, 0},
        {"frame that spends the pattern delay does not charge", true, 0.5f, 1, 1, 6, 0},
        {"overspent pattern delay still costs its last frame", true, 0.3f, 1, 1, 6, -0.2f},
        {"negative pattern delay goes straight to charging", true, -1, 1, 1, 4, -1},
        {"time scale 0 freezes pattern delay and charge", true, 0.5f, 1, 0, std::nullopt, 0.5f},
        {"time scale 0 freezes the charge too", true, 0, 1, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relaunch();
        buildManagers();
        engine->time().timeScale = c.timeScale;
        ProbeHero& hero = addProbe(c.activated, c.patternDelay, c.timetoAttack);
        // The coming frame counts as number 1, which is why 1 is added back to the difference
        // below.
        int64_t firstFrame = engine->time().frameCount + 1;
        // Twelve frames leave at least six after the latest expected attack. A recharge needs
        // four, so an attack wrongly repeated would be seen.
        quarterFrames(12);
        if (c.firstAttackFrame) {
            ASSERT_FALSE(hero.attackFrames.empty());
            EXPECT_EQ(hero.attackFrames.front() - firstFrame + 1, *c.firstAttackFrame);
            EXPECT_EQ(hero.attackFrames.size(), 1u) << "no second attack while the first one runs";
        } else {
            EXPECT_TRUE(hero.attackFrames.empty());
            EXPECT_FALSE(hero.readyForAttack());
            EXPECT_FLOAT_EQ(hero.timeSinceLastAttackSeconds(), 0);
        }
        EXPECT_FLOAT_EQ(hero.patternDelay, c.patternDelayAfter);
    }
}

TEST_F(HeroAttackCycle, AttackEndRestartsTheChargeFromZeroAndThePatternDelayIsSpentOnce) {
    ProbeHero& hero = addProbe(true, 0.5f, 1);
    EXPECT_EQ(framesToNextAttack(hero), 6);
    quarterFrames(3);
    // Three more frames would have brought the charge to 1.75 if it kept running.
    EXPECT_FLOAT_EQ(hero.timeSinceLastAttackSeconds(), 1) << "the charge stands still during an attack";
    hero.endAttack();
    EXPECT_FALSE(hero.readyForAttack());
    EXPECT_FALSE(hero.attacking());
    EXPECT_FLOAT_EQ(hero.timeSinceLastAttackSeconds(), 0);
    // Four frames instead of six: only the charge is repeated, because the pattern delay is
    // already used up.
    EXPECT_EQ(framesToNextAttack(hero), 4);
}

TEST_F(HeroAttackCycle, EveryLevelReadIsCappedAtTheFourthEntry) {
    ProbeHero& hero = addProbe(true, 0, 9);
    // The charge of 9 s keeps this frame free of attacks, and 9 is not in the delay list, so each
    // value read below must come from readDelay.
    quarterFrames(1);
    struct Case {
        int32_t rosterLevel;
        int32_t cappedLevel;
        float delay;
    };
    // Levels 0 to 3 pick delays 4, 3, 2 and 1. Levels 5 and 100 are capped at 3 and so still give
    // 1, staying inside the four-entry list.
    for (auto [rosterLevel, cappedLevel, delay] :
         {Case{0, 0, 4}, {1, 1, 3}, {2, 2, 2}, {3, 3, 1}, {5, 3, 1}, {100, 3, 1}}) {
        roster->currentAttackLevel = rosterLevel;
        hero.readDelay();
        EXPECT_EQ(hero.level(), cappedLevel) << rosterLevel;
        EXPECT_FLOAT_EQ(hero.timetoAttack, delay) << rosterLevel;
    }
}

TEST_F(HeroAttackCycle, TheLastHeroEndsItsAttacksWithoutActivatingAnybody) {
    ProbeHero& first = addProbe(true, 0, 1);
    ProbeHero& last = addProbe(false, 0, 1);
    ASSERT_GT(framesToNextAttack(first), 0);
    // Ending the attack, not starting it, activates the successor.
    first.endAttack();
    EXPECT_TRUE(first.hasActivatedNextHero());
    EXPECT_TRUE(last.isActivated);
    ASSERT_GT(framesToNextAttack(last), 0);
    last.endAttack();
    // With nobody behind it in the list, the flag stays false however often the last hero attacks.
    EXPECT_FALSE(last.hasActivatedNextHero());
    EXPECT_EQ(roster->GetNextHeroToActive(&last), nullptr);
}

TEST_F(HeroAttackCycle, ALockedSuccessorJoinsAtTheEndOfTheFirstAttackAfterItsUnlock) {
    ProbeHero& first = addProbe(true, 0, 1);
    ProbeHero& second = addProbe(false, 0.5f, 1, false);
    ASSERT_EQ(framesToNextAttack(first), 4);
    first.endAttack();
    // Leaving the flag unset lets the hero try again after its next attack; recording a locked
    // successor here would keep it waiting for good.
    EXPECT_FALSE(first.hasActivatedNextHero()) << "a locked successor is not recorded";
    EXPECT_FALSE(second.isActivated);

    roster->EnableNextHero();
    ASSERT_TRUE(second.gameObject().activeSelf());
    quarterFrames(3);
    EXPECT_FALSE(second.isActivated) << "unlocking alone does not activate";
    EXPECT_FLOAT_EQ(second.patternDelay, 0.5f);
    EXPECT_TRUE(second.attackFrames.empty());

    // The three frames above already charged 0.75 s, so one more completes the second.
    ASSERT_EQ(framesToNextAttack(first), 1) << "the first hero was charging meanwhile";
    first.endAttack();
    EXPECT_TRUE(first.hasActivatedNextHero());
    EXPECT_TRUE(second.isActivated);
    // Two frames for the pattern delay of 0.5 and four for the charge, both untouched until
    // activation.
    EXPECT_EQ(framesToNextAttack(second), 6) << "pattern delay, then the full delay";
}

TEST_F(HeroAttackCycle, ActivateHeroMovementStartsTheCycle) {
    ProbeHero& hero = addProbe(false, 0, 1);
    // Eight frames are twice the charge time. The count of 4 after activation shows that none of
    // that waiting was credited.
    quarterFrames(8);
    EXPECT_TRUE(hero.attackFrames.empty());
    hero.ActivateHeroMovement();
    EXPECT_EQ(framesToNextAttack(hero), 4);
}

} // namespace
} // namespace lf
