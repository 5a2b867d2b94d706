/*
 * Checks which trigger contacts the physics world reports and what its sphere query finds. Small
 * scenes of boxes log the names they touch: objects are placed, one frame runs one physics step,
 * and the logs are compared. Hooks that destroy or switch off objects during delivery check that
 * the remaining contacts still arrive. The queries run without a step in between, so they must see
 * transform and collider changes at once. A last scene with thousands of random colliders compares
 * the reported contacts with a test of all pairs.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// Notes the names of the objects it touches; an optional hook runs on each contact.
class TouchLog : public Component {
public:
    std::vector<std::string> touched;
    std::function<void(Collider&)> hook;

protected:
    void onTrigger(Collider& other) override {
        // Stores the name as a string of its own, so the entry remains readable after the other
        // object is gone. It is noted before the hook runs, because the hook may destroy or
        // disable either side.
        touched.push_back(other.gameObject().name());
        if (hook) {
            hook(other);
        }
    }
};

class TriggerContacts : public test::EngineFixture {
protected:
    // Builds an object with a default box, which the distances in these tests treat as a unit
    // cube: two of them touch when their centers are at most 1 apart along x. The log is a
    // separate component, so contacts must reach the object's other components and not just the
    // collider.
    GameObject& box(const std::string& name, Vec3 position, bool trigger) {
        GameObject& object = engine->createObject(name);
        object.transform().setPosition(position);
        object.addComponent<BoxCollider>().isTrigger = trigger;
        object.addComponent<TouchLog>();
        return object;
    }
    // The object must still hold a TouchLog, since the result of getComponent is dereferenced
    // unchecked. This rules it out for objects that a hook destroys.
    static std::vector<std::string>& touched(GameObject& object) {
        return object.getComponent<TouchLog>()->touched;
    }
    // One frame holding exactly one physics step.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine->frame(Time::kFixedStepSeconds);
        }
    }
    using Names = std::vector<std::string>;
};

// One combination of trigger flags. At least one side must be a trigger for a contact to be
// reported, and then both sides hear of it.
struct PairCase {
    const char* name;
    bool aTrigger;
    bool bTrigger;
    bool touches;
};

class TouchStart : public TriggerContacts, public testing::WithParamInterface<PairCase> {};

TEST_P(TouchStart, ReachesBothSidesOncePerTouch) {
    auto& a = box("a", {0, 0, 0}, GetParam().aTrigger);
    auto& b = box("b", {5, 0, 0}, GetParam().bTrigger);
    step();
    EXPECT_TRUE(touched(a).empty());

    b.transform().setPosition({0.5f, 0, 0});
    // Three steps with a lasting overlap must still give one entry per side: a contact is reported
    // when it begins, not while it goes on.
    step(3);
    EXPECT_EQ(touched(a), GetParam().touches ? Names{"b"} : Names{});
    EXPECT_EQ(touched(b), GetParam().touches ? Names{"a"} : Names{});

    b.transform().setPosition({5, 0, 0});
    // This step lets the world see the two apart. Without it the boxes would merely have moved
    // from one overlapping position to another, and no new touch would begin.
    step();
    b.transform().setPosition({0.9f, 0, 0});
    step();
    EXPECT_EQ(touched(a).size(), GetParam().touches ? 2u : 0u) << "leaving and coming back touches again";
    EXPECT_EQ(touched(b).size(), GetParam().touches ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TouchStart,
                         testing::Values(PairCase{"TriggerMeetsSolid", true, false, true},
                                         PairCase{"SolidMeetsTrigger", false, true, true},
                                         PairCase{"TriggerMeetsTrigger", true, true, true},
                                         PairCase{"SolidsNeverTouch", false, false, false}),
                         [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

struct SwitchCase {
    const char* name;
    // Switches the given object off or on in one particular way. The test calls it several times
    // on the same object, so it must work repeatedly.
    std::function<void(GameObject&, bool)> setOn;
};

class SwitchedOnWhileOverlapping : public TriggerContacts, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedOnWhileOverlapping, TouchesAgain) {
    auto& pad = box("pad", {0, 0, 0}, true);
    auto& hero = box("hero", {0, 0, 0}, false);
    step();
    ASSERT_EQ(touched(pad), Names{"hero"});

    GetParam().setOn(hero, false);
    // While the hero is off the pair has to be forgotten, so that switching it on in the same
    // place begins a new touch.
    step();
    GetParam().setOn(hero, true);
    step();
    EXPECT_EQ(touched(pad), (Names{"hero", "hero"}));

    // Off and on again between two steps still counts as a new touch.
    GetParam().setOn(hero, false);
    // No step sees the hero switched off, so comparing overlaps from step to step would miss this.
    // The switching itself has to end the old contact.
    GetParam().setOn(hero, true);
    step();
    EXPECT_EQ(touched(pad).size(), 3u);
    EXPECT_EQ(touched(hero).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchedOnWhileOverlapping,
    testing::Values(SwitchCase{"Object", [](GameObject& o, bool on) { o.setActive(on); }},
                    SwitchCase{"Collider",
                               [](GameObject& o, bool on) { o.getComponent<BoxCollider>()->setEnabled(on); }},
                    SwitchCase{"Parent",
                               [](GameObject& o, bool on) {
                                   // The first call puts the object under a new holder, and later
                                   // calls find that holder and reuse it. The object's own active
                                   // flag is never changed, so the effect comes through the parent
                                   // alone.
                                   if (!o.transform().parent()) {
                                       auto& holder = o.engine().createObject("holder");
                                       o.transform().setParent(&holder.transform());
                                   }
                                   o.transform().parent()->gameObject().setActive(on);
                               }}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST_F(TriggerContacts, TwoTouchesInOneStepAreBothDelivered) {
    auto& coin = box("coin", {0, 0, 0}, true);
    auto& left = box("left", {-5, 0, 0}, false);
    auto& right = box("right", {5, 0, 0}, false);
    step();
    // Left and right end up exactly 1 apart, face to face, but both are solid, so their logs hold
    // just the coin.
    left.transform().setPosition({-0.5f, 0, 0});
    right.transform().setPosition({0.5f, 0, 0});
    step();
    // The order is part of the check: left has to be delivered before right. The extra parentheses
    // keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(touched(coin), (Names{"left", "right"}));
    EXPECT_EQ(touched(left), Names{"coin"});
    EXPECT_EQ(touched(right), Names{"coin"});
}

TEST_F(TriggerContacts, EveryEnabledComponentHearsItButDisabledOnesDoNot) {
    auto& pad = box("pad", {0, 0, 0}, true);
    auto& second = pad.addComponent<TouchLog>();
    auto& muted = pad.addComponent<TouchLog>();
    muted.setEnabled(false);
    box("hero", {0, 0, 0}, false);
    step();
    EXPECT_EQ(touched(pad), Names{"hero"});
    EXPECT_EQ(second.touched, Names{"hero"});
    EXPECT_TRUE(muted.touched.empty());
}

TEST_F(TriggerContacts, CollidersOfOneObjectIgnoreEachOther) {
    auto& object = box("double", {0, 0, 0}, true);
    // The two shapes share a center and both are triggers, so they would report a contact if they
    // did not belong to the same object.
    object.addComponent<SphereCollider>().isTrigger = true;
    step();
    EXPECT_TRUE(touched(object).empty());
}

struct RemovalCase {
    const char* name;
    // Takes the object out of the world from within a contact callback, while contacts of the same
    // step are still waiting for delivery.
    std::function<void(Engine&, GameObject&)> remove;
};

class HookRemovesOther : public TriggerContacts, public testing::WithParamInterface<RemovalCase> {};

// Hero and enemy are 0.5 apart and enemy and coin 0.7, so both pairs touch, while hero and coin at
// 1.2 do not. That leaves two contacts, both involving the enemy.
TEST_P(HookRemovesOther, ItsSideIsSkippedAndLaterContactsOfThatStepStaySafe) {
    // The enemy touches the hero and the coin in the same step; the hero's hook deals with it first.
    auto& hero = box("hero", {0, 0, 0}, true);
    auto& enemy = box("enemy", {0.5f, 0, 0}, false);
    auto& coin = box("coin", {1.2f, 0, 0}, true);
    // Read through a journal: after an immediate destroy the enemy's own log is gone.
    Names heard;
    for (GameObject* o : {&hero, &enemy, &coin}) {
        o->getComponent<TouchLog>()->hook = [&heard, o](Collider& other) {
            heard.push_back(o->name() + ">" + other.gameObject().name());
        };
    }
    // Replaces the plain hook the loop gave the hero. It writes its entry before the removal,
    // while the other object is certainly intact.
    hero.getComponent<TouchLog>()->hook = [this, &heard](Collider& other) {
        heard.push_back("hero>" + other.gameObject().name());
        GetParam().remove(*engine, other.gameObject());
    };
    step();
    // Neither "enemy>hero" nor "enemy>coin" appears, because a receiver that is off or gone is
    // skipped. The coin still reads the enemy's name, so even after an immediate destroy the
    // object must stay readable until the contacts of this step are delivered.
    EXPECT_EQ(heard, (Names{"hero>enemy", "coin>enemy"})) << "a side still switched on hears of it";
    step();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(engine->physics().colliderCount(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ways, HookRemovesOther,
                         testing::Values(RemovalCase{"DestroyAtEndOfFrame",
                                                     [](Engine& e, GameObject& o) { e.destroy(o); }},
                                         RemovalCase{"DestroyImmediately",
                                                     [](Engine& e, GameObject& o) { e.destroyImmediate(o); }},
                                         RemovalCase{"SwitchOffItsCollider",
                                                     [](Engine&, GameObject& o) {
                                                         o.getComponent<BoxCollider>()->setEnabled(false);
                                                     }}),
                         [](const testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

TEST_F(TriggerContacts, SideSwitchingItselfOffStillLetsTheOtherSideHear) {
    auto& coin = box("coin", {0, 0, 0}, true);
    auto& hero = box("hero", {0.5f, 0, 0}, false);
    // The coin goes off during its own callback. Whether a side hears of a contact depends on its
    // own state and not on the other side's, so the hero is still told.
    coin.getComponent<TouchLog>()->hook = [&coin](Collider&) { coin.setActive(false); };
    step();
    EXPECT_EQ(touched(coin), Names{"hero"});
    EXPECT_EQ(touched(hero), Names{"coin"});
}

TEST_F(TriggerContacts, OverlapSphereFindsSwitchedOnShapesItReallyTouches) {
    auto& crate = box("crate", {0, 0, 0}, false);
    auto& ball = engine->createObject("ball");
    ball.transform().setPosition({3, 0, 0});
    ball.addComponent<SphereCollider>();
    auto& pad = box("pad", {0, 0, 10}, true);
    box("hidden", {0, 0, 0}, false).setActive(false);

    // Returns sorted names, so the checks do not depend on the order in which the query finds its
    // colliders.
    auto names = [this](Vec3 center, float radius) {
        Names out;
        for (Collider* c : engine->physics().overlapSphere(center, radius)) {
            out.push_back(c->gameObject().name());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names({1, 0, 0}, 0.6f), Names{"crate"});
    // The nearest corner is at {0.5, 0, 0.5}, which is 0.4 away on two axes, about 0.57 in all and
    // beyond the radius of 0.5. A test of bounding boxes alone would report a hit.
    EXPECT_EQ(names({0.9f, 0, 0.9f}, 0.5f), Names{}) << "near the crate's corner but not on it";
    EXPECT_EQ(names({1.5f, 0, 0}, 1.1f), (Names{"ball", "crate"}));
    // The pad is a trigger and the crate is solid, so the query finds both kinds. The inactive box
    // at the crate's position stays out.
    EXPECT_EQ(names({0, 0, 5}, 20), (Names{"ball", "crate", "pad"}));
    pad.getComponent<BoxCollider>()->setEnabled(false);
    crate.transform().setPosition({0, 0, 50});
    EXPECT_EQ(names({0, 0, 5}, 20), Names{"ball"});
}

TEST_F(TriggerContacts, OverlapSphereSeesEveryChangeBetweenTwoQueries) {
    // No step runs between the queries: whatever the world keeps from one query to the next must
    // notice each kind of change.
    auto& holder = engine->createObject("holder");
    auto& ball = engine->createObject("ball", &holder.transform());
    auto& sphere = ball.addComponent<SphereCollider>(Vec3{}, 0.5f);
    auto& far = engine->createObject("far");
    far.transform().setPosition({0, 0, 40});
    // The small radius of 0.1 makes this nearly a point test, so the points in the table lie more
    // than 0.1 outside the ball where a miss is expected.
    auto found = [this](Vec3 center) { return !engine->physics().overlapSphere(center, 0.1f).empty(); };

    struct Change {
        const char* name;
        std::function<void()> apply;
        std::optional<Vec3> nowIn;  // a point the ball now covers
        std::optional<Vec3> nowOut; // a point it covered before and no longer does
    };
    // Each entry starts from the pose the previous ones left. After the move and the scale, the
    // offset 2 puts the center at z = 2 * 0.5 = 1, and the radius 2 then covers z from 0 to 2.
    // Under the new parent the local pose is kept and the scale is 1 again, so the ball covers z
    // from 40 to 44.
    const Change changes[] = {
        {"parent moves",
         [&] {
             holder.transform().setPosition({5, 0, 0});
         },
         Vec3{5, 0, 0}, Vec3{0, 0, 0}},
        {"parent scales", [&] { holder.transform().setLocalScale(Vec3::one() * 0.5f); }, Vec3{5, 0, 0.2f},
         Vec3{5, 0, 0.5f}},
        {"own offset",
         [&] {
             sphere.setCenter({0, 0, 2});
         },
         Vec3{5, 0, 1}, Vec3{5, 0, 0}},
        {"own radius", [&] { sphere.setRadius(2); }, Vec3{5, 0, 1.9f}, std::nullopt},
        {"new parent", [&] { ball.transform().setParent(&far.transform(), false); }, Vec3{0, 0, 43.5f},
         Vec3{5, 0, 1}},
        {"switched off", [&] { ball.setActive(false); }, std::nullopt, Vec3{0, 0, 42}},
    };
    ASSERT_TRUE(found({0, 0, 0}));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        if (c.nowOut) {
            // Without this check a wrong point in the table would pass the later miss without
            // testing anything.
            ASSERT_TRUE(found(*c.nowOut)) << "covered before the change";
        }
        c.apply();
        if (c.nowIn) {
            EXPECT_TRUE(found(*c.nowIn));
        }
        if (c.nowOut) {
            EXPECT_FALSE(found(*c.nowOut));
        }
    }
}

// Thousands of colliders on the lane, checked against every pair tested by hand.
class LaneContacts : public TriggerContacts {
protected:
    using Touch = std::pair<int, int>; // receiver, other

    // Journals contacts as pairs of ids. An id equals the collider's index in the colliders
    // vector, which lets the entries be compared with the index pairs from overlappingNow().
    struct Recorder : Component {
        Recorder(int id, std::vector<Touch>& journal) : id(id), journal(journal) {}
        int id;
        std::vector<Touch>& journal;
        void onTrigger(Collider& other) override {
            journal.push_back({id, other.gameObject().getComponent<Recorder>()->id});
        }
    };

    // The fixed seed repeats the same scene on each run with a given standard library. Ids and
    // vector positions must stay in step, so a collider is appended in the same pass that hands
    // out its id, and the ground gets the last id, count.
    void build(int count) {
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> x(-4, 4), z(0, 600), size(0.2f, 2.0f), chance(0, 1);
        for (int i = 0; i < count; ++i) {
            GameObject& object = engine->createObject("c" + std::to_string(i));
            object.transform().setPosition({x(rng), 0, z(rng)});
            Collider* c = nullptr;
            if (chance(rng) < 0.5f) {
                c = &object.addComponent<SphereCollider>(Vec3{}, size(rng) * 0.5f);
            } else {
                c = &object.addComponent<BoxCollider>(Vec3{}, Vec3{size(rng), size(rng), size(rng)});
            }
            c->isTrigger = chance(rng) < 0.3f;
            object.addComponent<Recorder>(i, journal);
            colliders.push_back(c);
        }
        auto& ground = engine->createObject("ground");
        ground.transform().setPosition({0, -0.5f, 300});
        // The ground spans z from -10 to 610, so it overlaps the whole lane along z. Its top lies
        // at -0.5 + 0.2 = -0.3, so a collider centered at y = 0 reaches it once it extends at
        // least 0.3 downwards.
        ground.addComponent<BoxCollider>(Vec3{}, Vec3{10, 0.4f, 620}).isTrigger = true;
        ground.addComponent<Recorder>(count, journal);
        colliders.push_back(ground.getComponent<BoxCollider>());
    }

    // The reference answer: it tests each pair once with a < b, about 4.5 million pairs for 3001
    // colliders. The shapes are computed beforehand so that this cost does not grow with the
    // number of pairs.
    std::set<std::pair<int, int>> overlappingNow() const {
        std::vector<WorldShape> shapes;
        for (const Collider* c : colliders) {
            shapes.push_back(c->worldShape());
        }
        std::set<std::pair<int, int>> out;
        for (size_t a = 0; a < colliders.size(); ++a) {
            for (size_t b = a + 1; b < colliders.size(); ++b) {
                if ((colliders[a]->isTrigger || colliders[b]->isTrigger) && shapes[a].overlaps(shapes[b])) {
                    out.insert({static_cast<int>(a), static_cast<int>(b)});
                }
            }
        }
        return out;
    }

    // Turns each pair into the two entries expected in the journal, one per receiver. Sorting
    // makes the result comparable with takeJournal().
    static std::vector<Touch> bothWays(const std::set<std::pair<int, int>>& pairs) {
        std::vector<Touch> out;
        for (auto [a, b] : pairs) {
            out.push_back({a, b});
            out.push_back({b, a});
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Hands over the entries since the last call and leaves the journal empty for the next step.
    // The recorders hold a reference to this very vector, and clear() is needed because a
    // moved-from vector has no specified content. Duplicates are kept, so a contact delivered
    // twice fails the comparison.
    std::vector<Touch> takeJournal() {
        std::vector<Touch> out = std::move(journal);
        journal.clear();
        std::sort(out.begin(), out.end());
        return out;
    }

    std::vector<Touch> journal;
    std::vector<Collider*> colliders;
};

TEST_F(LaneContacts, MatchBruteForceAsThingsMove) {
    build(3000);
    auto before = overlappingNow();
    step();
    EXPECT_EQ(takeJournal(), bothWays(before));
    ASSERT_GT(before.size(), 3000u) << "the ground alone touches everything";

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> dz(-3, 3);
    // Moves every seventh collider and leaves the rest alone, so old contacts, ended ones and new
    // ones occur together. The ground at index 3000 is not a multiple of 7 and stays put.
    for (size_t i = 0; i < colliders.size(); i += 7) {
        colliders[i]->transform().translate({0, 0, dz(rng)});
    }
    auto after = overlappingNow();
    std::set<std::pair<int, int>> begun;
    // Pairs that overlapped before and still do are taken out, since a lasting contact must not be
    // reported again. Both sets are ordered, as set_difference requires.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(begun, begun.end()));
    step();
    EXPECT_EQ(takeJournal(), bothWays(begun));
    ASSERT_FALSE(begun.empty());
}

} // namespace
} // namespace lf
