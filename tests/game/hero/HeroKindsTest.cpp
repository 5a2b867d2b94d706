/*
 * Takes each registered hero kind through the same path: look it up by name, let it read its
 * values from empty data, build a template, and instantiate that. The resulting object must carry
 * the attack cycle with the setup's timings and at least one trigger collider. Unknown names have
 * two outcomes: named() gives null, while of() falls back to the thrower.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"
#include "engine/storage/DataEntry.hpp"
#include "game/hero/HeroAttackManager.hpp"
#include "game/hero/HeroKinds.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

using HeroKindsTest = test::EngineFixture;

// Whatever a kind builds, the roster and the shared attack cycle rely on the same few things.
TEST_F(HeroKindsTest, EveryRegisteredKindIsFoundByItsNameAndBuildsAHeroTheRosterCanUse) {
    std::set<std::string_view> names;
    for (const HeroKindEntry& entry : HeroKinds::all()) {
        std::string name(entry.kind.name());
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(entry.kind.name()).second) << "one entry per name";
        // Comparing addresses shows that the lookup returns the table's own entry and not merely
        // an equal one.
        EXPECT_EQ(HeroKinds::named(name), &entry);

        HeroSetup setup;
        setup.kind = entry.kind;
        setup.name = "Probe " + name;
        // The two timings differ, so a build that swapped them would fail the checks below.
        setup.timetoAttack = 1.25f;
        setup.patternDelay = 0.75f;
        Log log;
        nlohmann::json none = nlohmann::json::object();
        // The object has no keys, so a kind that insisted on one of its values would leave an
        // entry in the log.
        entry.readValues(DataEntry(none, "heroes.json", log), setup, log);
        EXPECT_TRUE(log.entries().empty()) << "a kind's own values are optional";

        Template made = entry.build(setup, nullptr);
        ASSERT_TRUE(made);
        GameObject& hero = engine->instantiate(made, {}, Quat::identity());
        EXPECT_EQ(hero.name(), setup.name);
        auto* cycle = hero.getComponent<HeroAttackManager>();
        ASSERT_NE(cycle, nullptr) << "the roster lists heroes by their attack cycle";
        EXPECT_FLOAT_EQ(cycle->timetoAttack, 1.25f);
        EXPECT_FLOAT_EQ(cycle->patternDelay, 0.75f);
        EXPECT_NE(cycle->upgradeAttackSpeedParticle, nullptr);
        std::vector<Collider*> attacks;
        hero.getComponentsInChildren(attacks, true);
        ASSERT_FALSE(attacks.empty()) << "a hero that cannot touch an enemy cannot play";
        EXPECT_TRUE(attacks[0]->isTrigger);
    }
    // named() lets a caller detect an unknown kind, which of() hides behind its fallback.
    EXPECT_EQ(HeroKinds::named("dragon"), nullptr);
    EXPECT_EQ(HeroKinds::of(HeroKind{"dragon"}).kind, HeroKind::Thrower)
        << "an unknown kind builds a thrower";
}

} // namespace
} // namespace lf
