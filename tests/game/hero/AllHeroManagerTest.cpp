/*
 * Tests the roster's purchases: unlocking heroes one by one, raising the shared attack level, and
 * looking up a hero's successor. A stage of three throwers is built with only the first switched
 * on, and coins are added to the in-run UI, which charges for what the roster does. Checks then
 * read both sides, since a purchase has to change the heroes and the UI's coins together. After a
 * relaunch the managers and the stage must be built again, in that order, before the saved
 * purchases show.
 */
#include "game/hero/AllHeroManager.hpp"

#include <algorithm>

#include "engine/render/ParticleEffect.hpp"
#include "game/hero/HeroTestKit.hpp"
#include "game/hero/batman/HeroBatmanHandler.hpp"

namespace lf {
namespace {

class HeroRosterPurchases : public test::HeroScene {
protected:
    // Three heroes that never attack during a test, and an in-run UI with enough coins.
    void buildStage() {
        // The first list prices the heroes, 60 and then 200; the second prices the attack levels.
        addRunUi({60, 200}, {40, 120, 300});
        // A relaunch leaves these pointers aimed at heroes of the former engine, so a rebuild must
        // start from an empty list.
        heroes.clear();
        for (int i = 0; i < 3; ++i) {
            HeroSetup s = setupOf(HeroKind::Thrower);
            s.name = "Hero " + std::to_string(i);
            s.x = static_cast<float>(i) - 1;
            s.activated = i == 0;
            // A charge of 1000 s keeps attacks out of the tests, which run for far less game time.
            s.timetoAttack = 1000;
            heroes.push_back(&addHero<HeroBatmanHandler>(s, i == 0));
        }
        engine->frameHeadless();
    }

    std::vector<bool> switchedOn() const {
        std::vector<bool> on;
        for (HeroAttackManager* h : heroes) {
            on.push_back(h->gameObject().activeSelf());
        }
        return on;
    }

    float scaleOf(int hero) const { return heroes[hero]->transform().localScale().x; }

    std::vector<HeroAttackManager*> heroes;
};

TEST_F(HeroRosterPurchases, TwoPurchasesPopInTheLockedHeroesAndAThirdChargesNothing) {
    buildStage();
    // With the 3 starting coins this makes a round 1000.
    runUi->AddCoin(997);
    ASSERT_EQ(runUi->int_CoinCount, 1000);
    EXPECT_EQ(switchedOn(), (std::vector<bool>{true, false, false}));

    roster->EnableNextHero();
    EXPECT_EQ(switchedOn(), (std::vector<bool>{true, true, false}));
    // The hero is switched on at scale 0 and grows in the frames that follow, so this has to be
    // read before the next frame.
    EXPECT_FLOAT_EQ(scaleOf(1), 0);
    EXPECT_EQ(runUi->int_CoinCount, 940);
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        engine->frameHeadless();
        // The peak is tracked frame by frame because the final scale of 1 alone wouldn't reveal
        // the overshoot.
        largest = std::max(largest, scaleOf(1));
    }
    EXPECT_GT(largest, 1.01f) << "the pop-in overshoots before it settles";
    EXPECT_FLOAT_EQ(scaleOf(1), 1) << "settled after half a second";
    EXPECT_FALSE(heroes[1]->isActivated) << "a bought hero waits for its predecessor";

    roster->EnableNextHero();
    EXPECT_EQ(switchedOn(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(runUi->int_CoinCount, 740);
    EXPECT_EQ(roster->heroIndex(), 2);

    // No locked hero is left, so coins, index and hero level all stay put: 1000 - 60 - 200 = 740.
    roster->EnableNextHero();
    EXPECT_EQ(runUi->int_CoinCount, 740);
    EXPECT_EQ(roster->heroIndex(), 2);
    EXPECT_EQ(runUi->int_CurrentAddHeroesLevel, 2);
}

TEST_F(HeroRosterPurchases, ARelaunchRestoresBoughtHeroesAtOnceAndTheAttackLevel) {
    buildStage();
    runUi->AddCoin(997);
    roster->EnableNextHero();
    roster->EnableNextHero();
    roster->IncreaseAllHeroesAttackSpeed();
    engine->runGameSeconds(0.2);

    relaunch();
    buildManagers();
    buildStage();
    EXPECT_EQ(switchedOn(), (std::vector<bool>{true, true, true}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(scaleOf(i), 1) << "restored heroes do not pop in: " << i;
    }
    EXPECT_EQ(roster->heroIndex(), 2);
    EXPECT_EQ(roster->currentAttackLevel, 1);
    // The rebuilt stage starts from the saved balance of 700; paying again while restoring would
    // lower it.
    EXPECT_EQ(runUi->int_CoinCount, 1000 - 60 - 200 - 40);
}

TEST_F(HeroRosterPurchases, AttackUpgradeBurstsOnUnlockedHeroesOnlyAndTheLevelKeepsRising) {
    buildStage();
    runUi->AddCoin(5000);
    roster->IncreaseAllHeroesAttackSpeed();
    EXPECT_TRUE(heroes[0]->upgradeAttackSpeedParticle->isPlaying());
    EXPECT_FALSE(heroes[1]->upgradeAttackSpeedParticle->isPlaying());
    EXPECT_FALSE(heroes[2]->upgradeAttackSpeedParticle->isPlaying());
    EXPECT_EQ(audio->volumesOf(test::heroSounds().upgrade), (std::vector<float>{0.5f}));
    EXPECT_EQ(roster->currentAttackLevel, 1);

    // Five upgrades in all: the first three cost 40, 120 and 300, the last two nothing, which
    // leaves 4543 coins. Each still raises the level and plays the sound.
    for (int i = 0; i < 4; ++i) {
        roster->IncreaseAllHeroesAttackSpeed();
    }
    EXPECT_EQ(roster->currentAttackLevel, 5);
    EXPECT_EQ(runUi->int_CoinCount, 5003 - 40 - 120 - 300) << "purchases past the price list are free";
    EXPECT_EQ(audio->volumesOf(test::heroSounds().upgrade).size(), 5u);
}

TEST_F(HeroRosterPurchases, SuccessorIsTheNextEntryAndNoneForTheLastHeroOrAStranger) {
    buildStage();
    HeroSetup s = setupOf(HeroKind::Thrower);
    auto& stranger = addHero<HeroBatmanHandler>(s);
    // addHero had put the stranger at the end of the list. Taking it out makes heroes[2] the last
    // entry again and leaves the stranger unknown to the roster.
    roster->allHeroes.pop_back();
    EXPECT_EQ(roster->GetNextHeroToActive(heroes[0]), heroes[1]);
    EXPECT_EQ(roster->GetNextHeroToActive(heroes[1]), heroes[2]);
    EXPECT_EQ(roster->GetNextHeroToActive(heroes[2]), nullptr);
    EXPECT_EQ(roster->GetNextHeroToActive(&stranger), nullptr);
}

} // namespace
} // namespace lf
