/*
 * Checks the engine's lookups by object name and by component type while objects are renamed,
 * switched off, destroyed or given more components. The same question is asked again after each
 * change, so an answer remembered from before would show up as a wrong result. Results follow
 * creation order, and inactive objects are left out unless they are asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

struct Shape : Component {};
struct Round : Shape {};
struct Square : Shape {};
// Not a component itself: found through a cross cast.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
// Reaches Component through Round alone; Tagged is a separate base, so its part of the object is
// found only by casting across from the component side.
struct TaggedRound : Round, Tagged {};

using Lookups = test::EngineFixture;

TEST_F(Lookups, FindObjectTakesTheFirstCreatedActiveOneThroughRenamesAndDestroys) {
    GameObject& first = engine->createObject("door");
    GameObject& second = engine->createObject("door");
    GameObject& third = engine->createObject("gate");
    EXPECT_EQ(engine->findObject("door"), &first);

    first.setActive(false);
    // An inactive object is passed over, and the next one of that name takes its place.
    EXPECT_EQ(engine->findObject("door"), &second);
    third.setName("door");
    EXPECT_EQ(engine->findObject("door"), &second) << "a renamed object keeps its place in creation order";
    // The rename also took the object away from its old name.
    EXPECT_EQ(engine->findObject("gate"), nullptr);
    second.setName("hall");
    EXPECT_EQ(engine->findObject("door"), &third);
    first.setActive(true);
    // Switched on again, the first door is back in front: creation order decides, not the order of
    // activation.
    EXPECT_EQ(engine->findObject("door"), &first);

    engine->destroy(first);
    EXPECT_EQ(engine->findObject("door"), &third) << "destroyed objects are gone at once";
    // Releases the destroyed object, so the reference called first must not be used from here on.
    engine->frame(0.01);
    EXPECT_EQ(engine->findObjectsNamed("door"), std::vector<GameObject*>{&third});
    EXPECT_EQ(engine->findObjectsNamed("hall"), std::vector<GameObject*>{&second});
}

TEST_F(Lookups, GetComponentSeesLaterAdditionsAndKeepsTheFirstMatch) {
    GameObject& o = engine->createObject("o");
    // These two misses come before the additions, so a remembered "not found" would make the later
    // lookups fail.
    EXPECT_EQ(o.getComponent<Shape>(), nullptr);
    EXPECT_EQ(o.getComponent<Tagged>(), nullptr);
    auto& square = o.addComponent<Square>();
    EXPECT_EQ(o.getComponent<Shape>(), &square) << "a missing type is looked for again after an addition";
    EXPECT_EQ(o.getComponent<Round>(), nullptr);
    auto& round = o.addComponent<TaggedRound>();
    EXPECT_EQ(o.getComponent<Shape>(), &square) << "the first match stays first";
    EXPECT_EQ(o.getComponent<Round>(), &round);
    ASSERT_NE(o.getComponent<Tagged>(), nullptr);
    EXPECT_EQ(o.getComponent<Tagged>()->tag, 7);
    // The Tagged base need not share the address of the component, so the expected pointer is
    // converted in the same way.
    EXPECT_EQ(o.getComponent<Tagged>(), static_cast<Tagged*>(&round));
}

TEST_F(Lookups, FindComponentsFollowsComponentsAsTheyComeAndGo) {
    // Returns the owners' names in the order the engine gives, so the checks below cover order as
    // well as membership.
    auto names = [this](bool includeInactive) {
        std::vector<std::string> out;
        for (Shape* s : engine->findComponents<Shape>(includeInactive)) {
            out.push_back(s->gameObject().name());
        }
        return out;
    };
    using Names = std::vector<std::string>;
    engine->createObject("a").addComponent<Round>();
    EXPECT_EQ(names(false), Names{"a"});
    GameObject& b = engine->createObject("b");
    b.addComponent<Square>();
    GameObject& c = engine->createObject("c");
    c.addComponent<TaggedRound>();
    engine->createObject("plain");
    EXPECT_EQ(names(false), (Names{"a", "b", "c"}));
    // Tagged is not a component type, yet the search by type finds the one component that also
    // derives from it.
    EXPECT_EQ(engine->findComponents<Tagged>().size(), 1u);

    b.setActive(false);
    EXPECT_EQ(names(false), (Names{"a", "c"}));
    EXPECT_EQ(names(true), (Names{"a", "b", "c"}));
    engine->destroy(c);
    // Lets the destroyed object be released, so the search that includes inactive ones must have
    // dropped it too.
    engine->frame(0.01);
    EXPECT_EQ(names(true), (Names{"a", "b"}));
    EXPECT_TRUE(engine->findComponents<Tagged>().empty());
    std::vector<Shape*> buffer;
    engine->createObject("d").addComponent<Square>();
    engine->findComponents(buffer, true);
    // This form fills the caller's vector: a, the inactive b, and d.
    EXPECT_EQ(buffer.size(), 3u);
}

} // namespace
} // namespace lf
