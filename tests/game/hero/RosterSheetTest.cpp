/*
 * Reads a RosterSheet from a fixed hero line and a StageEconomy and compares it with values worked
 * out by hand. The hero level decides how many of the line are on the field and who is next, while
 * the speed level picks the pace from each kind's delay list. Both levels are set before read() is
 * called, and a new sheet is read for each pair. The remaining tests cover a kind missing from the
 * line and an empty line.
 */
#include "game/hero/RosterSheet.hpp"

#include <gtest/gtest.h>

#include "game/flow/StageEconomy.hpp"

namespace lf {
namespace {

// Lasers get a different body colour, so the portrait check can tell whether a row took its
// colours from the right kind.
HeroSetup hero(const char* name, HeroKind kind, std::vector<float> delays) {
    HeroSetup h;
    h.name = name;
    h.kind = kind;
    h.attackDelayByLevel = std::move(delays);
    h.body = kind == HeroKind::Laser ? Color{0.6f, 0.1f, 0.2f} : Color{0.2f, 0.2f, 0.4f};
    return h;
}

// Four heroes but only two HEROES prices: the line outlasts its prices. No smasher in this stage.
class RosterSheetTest : public testing::Test {
protected:
    // Prices are indexed by the current level: at speed level 2 the step to level 3 costs 7.
    RosterSheetTest() {
        economy.prices(UpgradeTrack::NewHero) = {10, 20};
        economy.prices(UpgradeTrack::AttackSpeed) = {5, 6, 7, 8};
    }

    // A missing row fails the test but still has to return a reference, so the first row stands
    // in; the sheet must hold at least one.
    const RosterSheet::KindRow& row(const RosterSheet& sheet, HeroKind kind) {
        for (const auto& r : sheet.kinds) {
            if (r.kind == kind) {
                return r;
            }
        }
        ADD_FAILURE() << "no row for " << kind.name();
        return sheet.kinds.front();
    }

    // The order decides who plays: at hero level 1 Glaive and Lumen are on the field and Glaive II
    // is next. Lumen's list stops after two entries, while the speed level goes up to 3.
    std::vector<HeroSetup> line{hero("Glaive", HeroKind::Thrower, {2.5f, 2.0f, 1.5f, 1.0f}),
                                hero("Lumen", HeroKind::Laser, {3.0f, 3.0f}),
                                hero("Glaive II", HeroKind::Thrower, {4, 4, 4, 4}),
                                hero("Lumen II", HeroKind::Laser, {3, 3, 3, 3})};
    StageEconomy economy;
};

// The field holds the hero level plus one, capped by the line: level 1 gives two heroes, and level
// 9 gives all four.
TEST_F(RosterSheetTest, FollowsTheRunsLevelsForFieldCountsPaceAndTheNextPurchases) {
    struct Case {
        int32_t heroes, speed;
        int onField, throwersOnField, lasersOnField;
        const char* nextHero; // empty: none
        int32_t heroPrice;
        int32_t nextSpeedLevel; // -1: none
        int32_t speedPrice;
        float throwerPace;
        float throwerNextPace; // 0: none
    } cases[] = {
        {0, 0, 1, 1, 0, "Lumen", 10, 1, 5, 2.5f, 2.0f},
        {1, 2, 2, 1, 1, "Glaive II", 20, 3, 7, 1.5f, 1.0f},
        // The prices ran out with a hero still waiting: no further HEROES purchase.
        {2, 3, 3, 2, 1, "", 0, -1, 0, 1.0f, 0},
        // A saved level past this stage's line stops at its last hero.
        {9, 1, 4, 2, 2, "", 0, 2, 6, 2.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heroes " << c.heroes << " speed " << c.speed);
        economy.setLevel(UpgradeTrack::NewHero, c.heroes);
        economy.setLevel(UpgradeTrack::AttackSpeed, c.speed);
        RosterSheet sheet = RosterSheet::read(line, economy);
        EXPECT_EQ(sheet.onField, c.onField);
        EXPECT_EQ(sheet.attackLevel, c.speed);
        EXPECT_EQ(row(sheet, HeroKind::Thrower).onField, c.throwersOnField);
        EXPECT_EQ(row(sheet, HeroKind::Laser).onField, c.lasersOnField);
        EXPECT_EQ(sheet.nextHero.has_value(), *c.nextHero != '\0');
        if (sheet.nextHero) {
            EXPECT_EQ(sheet.nextHero->name, c.nextHero);
            EXPECT_EQ(sheet.nextHero->price, c.heroPrice);
        }
        // Speed level 3 has no further step, even though a fourth price of 8 is listed.
        ASSERT_EQ(sheet.nextSpeed.has_value(), c.nextSpeedLevel >= 0);
        if (sheet.nextSpeed) {
            EXPECT_EQ(sheet.nextSpeed->level, c.nextSpeedLevel);
            EXPECT_EQ(sheet.nextSpeed->price, c.speedPrice);
        }
        const auto& thrower = row(sheet, HeroKind::Thrower);
        // The two throwers have different lists, 2.5 against 4 at level 0, so the value shows
        // which one was read. A missing pace becomes -1 and fails the comparison.
        EXPECT_FLOAT_EQ(thrower.attackSeconds.value_or(-1), c.throwerPace) << "the first thrower's pace";
        EXPECT_EQ(thrower.nextAttackSeconds.has_value(), c.throwerNextPace > 0);
        if (thrower.nextAttackSeconds) {
            EXPECT_FLOAT_EQ(*thrower.nextAttackSeconds, c.throwerNextPace);
        }
    }
}

TEST_F(RosterSheetTest, EveryRegisteredKindHasARowAndOneMissingFromTheStageHasNoPace) {
    economy.setLevel(UpgradeTrack::AttackSpeed, 1);
    RosterSheet sheet = RosterSheet::read(line, economy);
    // The line has only two kinds, so the third row must come from the registered kinds and not
    // from the heroes present.
    ASSERT_EQ(sheet.kinds.size(), 3u);
    const auto& smasher = row(sheet, HeroKind::Smasher);
    EXPECT_EQ(smasher.inLine, 0);
    EXPECT_EQ(smasher.onField, 0);
    EXPECT_FALSE(smasher.attackSeconds);
    EXPECT_FALSE(smasher.nextAttackSeconds);
    // inLine counts the whole stage line, including heroes not yet bought, unlike onField.
    EXPECT_EQ(row(sheet, HeroKind::Laser).inLine, 2);
    EXPECT_FLOAT_EQ(row(sheet, HeroKind::Laser).attackSeconds.value_or(-1), 3.0f) << "a short list repeats";
    EXPECT_EQ(row(sheet, HeroKind::Laser).body, line[1].body) << "the portrait wears the line's colours";
}

TEST_F(RosterSheetTest, AnEmptyLineHasNobodyOnTheFieldAndNothingToBuy) {
    // The economy still has its hero prices, so having nothing to buy must follow from the empty
    // line.
    RosterSheet sheet = RosterSheet::read({}, economy);
    EXPECT_EQ(sheet.onField, 0);
    EXPECT_FALSE(sheet.nextHero);
    for (const auto& kind : sheet.kinds) {
        EXPECT_EQ(kind.inLine, 0);
    }
}

} // namespace
} // namespace lf
