/*
 * Follows hero lines from the data files into the scene: shipped lines are checked against the
 * stage prices, a line is built into the roster, broken files are loaded, and each kind attacks an
 * enemy. HeroLineup holds one list of HeroSetup per stage, and HeroRoster::build fills allHeroes
 * in that same order, so setups and heroes can be compared by index. The kill test uses setups
 * from the test kit instead and lets the running frames produce the contacts.
 */
#include "content/scenes/HeroRoster.hpp"

#include <fstream>
#include <set>

#include "content/ContentData.hpp"
#include "content/templates/GameTemplates.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Renderable.hpp"
#include "game/enemy/EnemyManager.hpp"
#include "game/hero/HeroTestKit.hpp"
#include "game/hero/batman/HeroBatmanHandler.hpp"
#include "game/hero/eyebolt/HeroEyeBoltHandler.hpp"
#include "game/hero/hulk/HeroHulkHandler.hpp"

namespace lf {
namespace {

// Entries of other levels are passed over, so a log with nothing but notes or warnings counts as
// free of errors.
bool hasError(const Log& log) {
    for (const LogEntry& e : log.entries()) {
        if (e.level == LogLevel::Error) {
            return true;
        }
    }
    return false;
}

using HeroContent = test::HeroScene;

TEST_F(HeroContent, EveryShippedStageLineMixesTheKindsAndMatchesItsHeroPrices) {
    HeroLineup lineup = HeroLineup::load(ContentData::defaultDir(), engine->log());
    ContentData data = ContentData::load(ContentData::defaultDir(), engine->log());
    EXPECT_FALSE(hasError(engine->log()));
    for (int stage = 0; stage < data.stageCount(); ++stage) {
        SCOPED_TRACE(stage);
        const std::vector<HeroSetup>& line = lineup.stage(stage);
        // This has to stop the test on a short line, because size() - 1 below is unsigned and
        // would wrap around for an empty one.
        ASSERT_GE(line.size(), 5u);
        // The first hero starts activated and is not bought, so a line of five needs four prices.
        EXPECT_EQ(data.waves[stage].newHeroPrices.size(), line.size() - 1) << "one price per hero to buy";
        std::set<HeroKind> kinds;
        // A set keeps equal values once, so two heroes at exactly the same x leave it smaller than
        // the line.
        std::set<float> places;
        for (size_t i = 0; i < line.size(); ++i) {
            const HeroSetup& h = line[i];
            kinds.insert(h.kind);
            places.insert(h.x);
            EXPECT_EQ(h.activated, i == 0) << h.name;
            EXPECT_GE(h.x, -2.2f) << h.name;
            EXPECT_LE(h.x, 2.2f) << h.name;
            EXPECT_EQ(h.attackDelayByLevel.size(), 4u) << h.name;
            for (const auto& [key, list] : h.ownLevels) {
                EXPECT_EQ(list.size(), 4u) << h.name << " " << key;
            }
            // The check works both ways: a thrower must have no lists of its own, and a hero of
            // another kind must have at least one.
            EXPECT_EQ(h.ownLevels.empty(), h.kind == HeroKind::Thrower) << h.name;
            EXPECT_FALSE(h.sound.empty()) << h.name;
        }
        // Three is the number of registered kinds, so each stage has to use them all.
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_EQ(places.size(), line.size()) << "nobody stands on another hero";
    }
}

TEST_F(HeroContent, BuildStandsTheLineBehindTheFinishWithOnlyTheFirstHeroOn) {
    HeroLineup lineup = HeroLineup::load(ContentData::defaultDir(), engine->log());
    engine->beginBatch();
    HeroRoster::build(*engine, *roster, test::heroSounds(), lineup, 0);
    engine->endBatch();
    // The scene start needs a frame to run before the state of the heroes is read.
    engine->frameHeadless();
    const auto& line = lineup.stage(0);
    ASSERT_EQ(roster->allHeroes.size(), line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        HeroAttackManager* hero = roster->allHeroes[i];
        ASSERT_NE(hero, nullptr);
        SCOPED_TRACE(hero->gameObject().name());
        EXPECT_EQ(hero->gameObject().activeSelf(), i == 0);
        EXPECT_EQ(hero->isActivated, i == 0);
        Vec3 at = hero->transform().position();
        EXPECT_FLOAT_EQ(at.x, line[i].x);
        EXPECT_FLOAT_EQ(at.z, HeroRoster::kLineZ);
        std::vector<Renderable*> shapes;
        // The true argument takes in switched-off objects, which matters here because the heroes
        // after the first are off.
        hero->gameObject().getComponentsInChildren(shapes, true);
        std::set<RenderShape> kinds;
        for (Renderable* r : shapes) {
            kinds.insert(r->shape);
        }
        EXPECT_TRUE(kinds.count(RenderShape::Capsule) && kinds.count(RenderShape::Sphere));
        std::vector<Collider*> attacks;
        hero->gameObject().getComponentsInChildren(attacks, true);
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_TRUE(attacks[0]->isTrigger);
        // The smash carries a tag of its own, so a contact can tell it from the other attacks.
        EXPECT_EQ(attacks[0]->tag(), line[i].kind == HeroKind::Smasher ? "SmashAttack" : "Attack");
        EXPECT_FALSE(attacks[0]->gameObject().activeSelf()) << "attack objects wait for the attack";
        ASSERT_NE(hero->upgradeAttackSpeedParticle, nullptr);
    }
}

TEST_F(HeroContent, ABrokenHeroFileIsReportedAndTheStageStillGetsAHero) {
    auto dir = test::freshTempDir("-data");
    // The directory is still empty, so this load takes the path for a missing file.
    HeroLineup missing = HeroLineup::load(dir, engine->log());
    EXPECT_TRUE(
        engine->log().contains((dir / "heroes.json").string() + ": missing; using the built-in values"));
    // Stage 2 is asked for as well as stage 0, so the built-in line has to serve later stages too.
    ASSERT_EQ(missing.stage(2).size(), 1u);
    EXPECT_TRUE(missing.stage(0)[0].activated);

    std::ofstream(dir / "heroes.json") << R"({
        "kinds": {"laser": {"attackDelayByLevel": [3, 2], "animationSpeedByLevel": [1, 1, 1, 1]}},
        "stages": [{"line": [{"kind": "laser", "name": "Short"}, {"kind": "dragon"}]}]
    })";
    // Messages of the first load are dropped, so the ones checked below can come only from the
    // second.
    engine->log().clear();
    HeroLineup shortList = HeroLineup::load(dir, engine->log());
    EXPECT_TRUE(engine->log().contains("heroes.json: kinds.laser needs 4 entries in attackDelayByLevel"))
        << "a kind's shared values are checked where they stand";
    EXPECT_TRUE(engine->log().contains(
        "heroes.json: stages[0].line[1]: unknown hero kind \"dragon\"; the hero is left out"));
    ASSERT_EQ(shortList.stage(0).size(), 1u);
    // Two entries were given for four levels, so the last one, 2, is repeated for levels 2 and 3.
    EXPECT_EQ(shortList.stage(0)[0].attackDelayByLevel, (std::vector<float>{3, 2, 2, 2}));
}

// Each kind's attack against a real enemy template, through the physics world's trigger contacts.
class HeroKills : public test::HeroScene {};

TEST_F(HeroKills, EachKindKillsAnEnemyStandingInItsPath) {
    struct Case {
        HeroKind kind;
        int32_t health;
        float enemyZ;
        int hits;
    };
    const Case cases[] = {
        {HeroKind::Thrower, 1, 3, 1},
        {HeroKind::Thrower, 2, 3, 2}, // out and back: two touches in one throw
        {HeroKind::Laser, 1, 6, 1},
        {HeroKind::Smasher, 8, 4, 1}, // the smash takes 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name()) + " " + std::to_string(c.health));
        // Each case gets a fresh scene, so the sound manager, roster and run UI must be made again
        // before a hero is added.
        relaunch();
        buildManagers();
        addRunUi({60}, {40});
        HeroSetup s = setupOf(c.kind);
        // Hero and enemy share this x, which puts the enemy straight ahead in the path of the
        // attack.
        s.x = 0.5f;
        // Asking for the base type finds whichever handler the kind has built, so one loop serves
        // them all.
        HeroAttackManager& hero = addHero<HeroAttackManager>(s);
        EnemyKind kind{"Target", c.health, 5, Color::white()};
        GameObject& enemy =
            engine->instantiate(GameTemplates::enemy(kind, test::heroSounds(), GameTemplates::killPopup()),
                                {0.5f, 0, c.enemyZ}, Quat::identity());
        // The weak reference turns empty once the enemy is destroyed, so the condition below can
        // test it without touching a dead object.
        Weak<GameObject> target = &enemy;
        engine->frameHeadless();
        // Relaunches keep the run file, so coins and points carry over between cases.
        int32_t coins = runUi->int_CoinCount;
        int32_t points = runUi->int_currentPoints;

        int attacks = 0;
        bool wasAttacking = false;
        double killedAt = runUntil([&] {
            // An attack lasts many frames and counts once, on the frame where attacking() turns
            // true. Counting comes before the target check, so an attack that starts on the
            // killing frame is included.
            if (hero.attacking() && !wasAttacking) {
                ++attacks;
            }
            wasAttacking = hero.attacking();
            return !target;
        });
        ASSERT_GT(killedAt, 0) << "the enemy survived";
        // With a single attack allowed, both hits on the thrower's target with health 2 must come
        // from the same throw.
        EXPECT_EQ(attacks, 1);
        // The enemy is worth 5: two hits pay 10 coins, but the kill still adds 5 points.
        EXPECT_EQ(runUi->int_CoinCount, coins + 5 * c.hits) << "every hit pays";
        EXPECT_EQ(runUi->int_currentPoints, points + 5) << "the kill scores once";
    }
}

} // namespace
} // namespace lf
