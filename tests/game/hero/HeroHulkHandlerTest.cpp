/*
 * Plays whole smash attacks on a headless engine and records when and where each phase happens:
 * jump, landing, collider off, turn, walk back, second turn and idle. smash() steps the scene
 * through these phases and returns their times, which the tests compare with the level lists. Two
 * tests watch the phases themselves, to cut a jump short and to upgrade in the middle of an
 * attack. Phases must be awaited in their real order, because a wait begun too late reports a
 * later frame than the true one.
 */
#include "game/hero/hulk/HeroHulkHandler.hpp"

#include "engine/core/Transform.hpp"
#include "game/hero/HeroTestKit.hpp"

namespace lf {
namespace {

// Frames are 1/60 s and each wait resumes a frame after its tween ends.
constexpr double kSlack = 0.06;

class SmasherAttack : public test::HeroScene {
protected:
    // The frame runs the scene start, which reads the clip speed and jump time for the current
    // level, so a test that wants another level sets it first.
    HeroHulkHandler& addSmasher(HeroSetup s) {
        HeroHulkHandler& hero = addHero<HeroHulkHandler>(s);
        engine->frameHeadless();
        return hero;
    }

    // The moments of one smash, in game seconds.
    struct Timeline {
        // runUntil also gives -1 when it runs out of time, so a phase that was never seen stays
        // negative.
        double start = -1, land = -1, colliderOff = -1, walkBack = -1, end = -1;
        Vec3 landedAt;
        Vec3 facingWhileWalking;
        float colliderScaleAtSwitchOn = -1;
    };

    // Position and collider scale are read on the very frame the collider comes on, and the facing
    // on the first frame of the walk, because later frames change them.
    Timeline smash(HeroHulkHandler& hero) {
        Timeline t;
        GameObject& collider = hero.smashAttackCollider->gameObject();
        t.start = runUntil([&] { return hero.attacking(); });
        t.land = runUntil([&] { return collider.activeSelf(); });
        t.landedAt = hero.moveParent->localPosition();
        t.colliderScaleAtSwitchOn = hero.smashAttackCollider->localScale().x;
        t.colliderOff = runUntil([&] { return !collider.activeSelf(); });
        t.walkBack = runUntil([&] { return anim(hero.heroAnimator) == HeroHulkHandler::kWalkBack; });
        // Turning the forward axis by the rotation gives the direction faced; a z near -1 points
        // from the landing at z 5 back to the start.
        t.facingWhileWalking = hero.moveParent->rotation() * Vec3::forward();
        t.end = runUntil([&] { return !hero.attacking(); });
        return t;
    }
};

TEST_F(SmasherAttack, JumpsLandsWithAGrowingSmashWalksBackAndFacesTheLane) {
    HeroHulkHandler& hero = addSmasher(setupOf(HeroKind::Smasher));
    Timeline t = smash(hero);
    ASSERT_GT(t.end, 0);
    EXPECT_NEAR(t.start, 1.0, kSlack) << "the first wait is the scene's timetoAttack";
    EXPECT_NEAR(t.landedAt.z, 5, 0.05) << "the jump time is tuned to land as the jump arrives";
    EXPECT_FLOAT_EQ(t.colliderScaleAtSwitchOn, 0);
    EXPECT_NEAR(t.colliderOff - t.land, 0.1, 0.04);
    EXPECT_NEAR(t.walkBack - t.start, 2.0 + 0.5, kSlack) << "clip to its end event, then the turn";
    EXPECT_NEAR(t.facingWhileWalking.z, -1, 0.01);
    EXPECT_NEAR(t.end - t.walkBack, 2.5 + 0.5, kSlack) << "five units at 2 per second, then the turn";

    EXPECT_EQ(anim(hero.heroAnimator), HeroHulkHandler::Idle);
    // The jump moves only the local position, so a length near zero means that the walk has undone
    // the five units completely.
    EXPECT_NEAR(hero.moveParent->localPosition().length(), 0, 1e-4);
    EXPECT_NEAR(angleBetween(hero.moveParent->localRotation(), Quat::identity()), 0, 0.5f);
    EXPECT_FALSE(hero.smashParticle->gameObject().activeSelf());
    EXPECT_EQ(audio->volumesOf(test::heroSounds().smash), (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(hero.timetoAttack, 6) << "read at the attack start";

    // The first wait of 1 s came from the setup's timetoAttack; this one comes from entry 0 of
    // attackDelayByLevel.
    double next = runUntil([&] { return hero.attacking(); });
    EXPECT_NEAR(next - t.end, 6, kSlack);
}

TEST_F(SmasherAttack, AtLevelFourTheSmashReadsTheFourthEntriesOfEveryList) {
    // Levels index the lists from zero, so 4 is one past the end and falls back to the last entry:
    // speed 2, jump time 0.7 and wait 3.
    roster->currentAttackLevel = 4;
    HeroHulkHandler& hero = addSmasher(setupOf(HeroKind::Smasher));
    EXPECT_FLOAT_EQ(hero.heroAnimator->getFloat("AttackSpeed"), 2) << "read at scene start";
    EXPECT_FLOAT_EQ(hero.jumpTravelTimeSeconds(), 0.7f);
    Timeline t = smash(hero);
    ASSERT_GT(t.end, 0);
    EXPECT_NEAR(t.start, 1.0, kSlack);
    EXPECT_FLOAT_EQ(hero.timetoAttack, 3);
    // Only the clip runs at double speed: 2.0 / 2 plus the unchanged turn of 0.5 gives 1.5 s.
    EXPECT_NEAR(t.walkBack - t.start, 2.0 / 2 + 0.5, kSlack);
    EXPECT_NEAR(t.landedAt.z, 5, 0.05);
}

TEST_F(SmasherAttack, ALandingBeforeTheJumpEndsStopsShortAndShortensTheWalkBack) {
    HeroSetup s = setupOf(HeroKind::Smasher);
    // Landing comes 1.4 s after take-off, when a 7/3 s jump has covered three units.
    s.ownLevels["travelTimeByLevel"] = {7.0f / 3, 7.0f / 3, 7.0f / 3, 7.0f / 3};
    HeroHulkHandler& hero = addSmasher(s);
    GameObject& collider = hero.smashAttackCollider->gameObject();
    ASSERT_GT(runUntil([&] { return collider.activeSelf(); }), 0);
    // 1.4 s out of 7/3 s is 0.6 of the jump, and 0.6 of five units is 3.
    EXPECT_NEAR(hero.moveParent->localPosition().z, 3, 0.05);
    // A jump still running would have reached about 3.6 after these 0.3 s.
    engine->runGameSeconds(0.3);
    EXPECT_NEAR(hero.moveParent->localPosition().z, 3, 0.05) << "the landing stopped the jump";
    double walk = runUntil([&] { return anim(hero.heroAnimator) == HeroHulkHandler::kWalkBack; });
    double end = runUntil([&] { return !hero.attacking(); });
    // The walk covers the distance really jumped: three units at 2 per second take 1.5 s, and the
    // turn adds 0.5 s.
    EXPECT_NEAR(end - walk, 1.5 + 0.5, kSlack);
}

TEST_F(SmasherAttack, AnUpgradeDuringASmashChangesNeitherItNorTheWaitAfterIt) {
    HeroHulkHandler& hero = addSmasher(setupOf(HeroKind::Smasher));
    double start = runUntil([&] { return hero.attacking(); });
    // At half a second the landing is still to come, so the upgrade falls inside the running
    // smash.
    engine->runGameSeconds(0.5);
    roster->currentAttackLevel = 3;
    double walk = runUntil([&] { return anim(hero.heroAnimator) == HeroHulkHandler::kWalkBack; });
    EXPECT_FLOAT_EQ(hero.heroAnimator->getFloat("AttackSpeed"), 1);
    double end = runUntil([&] { return !hero.attacking(); });
    // The new level is read when the next attack starts, so the values of level 3 can be checked
    // only after this wait.
    double next = runUntil([&] { return hero.attacking(); });
    EXPECT_NEAR(walk - start, 2.0 + 0.5, kSlack) << "the clip keeps the speed of level 0";
    EXPECT_NEAR(next - end, 6, kSlack) << "the wait after it is the delay read at its start";
    EXPECT_FLOAT_EQ(hero.heroAnimator->getFloat("AttackSpeed"), 2) << "the next start reads the new level";
    EXPECT_FLOAT_EQ(hero.jumpTravelTimeSeconds(), 0.7f);
    EXPECT_FLOAT_EQ(hero.timetoAttack, 3);
}

} // namespace
} // namespace lf
