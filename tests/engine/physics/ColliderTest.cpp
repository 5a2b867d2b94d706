/*
 * Checks how colliders turn a local shape and the object's transform into a world shape, and when
 * they count as part of the physics world. The expected centers, extents and radii are worked out
 * by hand for simple poses. For long chains of pose changes, the stored shape from placedShape()
 * is compared with one computed anew by worldShape(). The remaining tests follow the world's
 * collider count through enabling, activation and destruction, and read the tag through the
 * collider.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

using ColliderTest = test::EngineFixture;

TEST_F(ColliderTest, BoxFollowsParentScaleAndOwnRotation) {
    auto& parent = engine->createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = engine->createObject("child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    child.transform().setLocalEulerAngles({0, 90, 0});
    // The child sits at x = 10 + 2 * 1 = 12. Its quarter turn carries the box center from +z to +x
    // and the parent's scale doubles it, which gives 12 + 2 = 14. The size {1, 2, 4} halves to
    // {0.5, 1, 2}, doubles to {1, 2, 4} and swaps x with z to {4, 2, 1}.
    auto& box = child.addComponent<BoxCollider>(Vec3{0, 0, 1}, Vec3{1, 2, 4});

    WorldShape shape = box.worldShape();
    // A quarter turn about y swaps the box's x and z extents and carries the local center along.
    expectNear(shape.center, {14, 0, 0});
    expectNear(shape.halfExtents, {4, 2, 1});
}

TEST_F(ColliderTest, SphereRadiusTakesTheLargestScaleAxis) {
    auto& object = engine->createObject("ball");
    object.transform().setLocalScale({1, -3, 2});
    // The center keeps the sign of the scale, so y becomes 1 * -3 = -3. The radius takes the
    // largest magnitude instead: 0.5 * |-3| = 1.5, although 2 is the largest signed value.
    auto& sphere = object.addComponent<SphereCollider>(Vec3{0, 1, 0}, 0.5f);

    WorldShape shape = sphere.worldShape();
    expectNear(shape.center, {0, -3, 0});
    EXPECT_FLOAT_EQ(shape.radius, 1.5f);
}

// The changes build on one another, so their order matters: local moves are repeated after a
// parent was scaled, rotated or replaced, when a shape stored under the old parent pose would be
// wrong. The loose object covers the case with no parent at all.
TEST_F(ColliderTest, KeptShapeIsTheFreshShapeThroughEveryKindOfPoseChange) {
    auto& root = engine->createObject("root");
    auto& parent = engine->createObject("parent", &root.transform());
    auto& child = engine->createObject("child", &parent.transform());
    auto& loose = engine->createObject("loose");
    auto& sphere = child.addComponent<SphereCollider>(Vec3{0.3f, 0.4f, -0.2f}, 0.24f);
    auto& box = child.addComponent<BoxCollider>(Vec3{0.1f, -0.7f, 0.5f}, Vec3{1.3f, 0.6f, 2.1f});
    auto& rootSphere = loose.addComponent<SphereCollider>(Vec3{0, 0.4f, 0}, 0.3f);
    const std::vector<std::function<void()>> changes = {
        [&] {
            child.transform().setLocalPosition({0.7f, -1.1f, 3.3f});
        },
        [&] {
            loose.transform().setPosition({-2.9f, 0.1f, 7.7f});
        },
        [&] {
            child.transform().setLocalEulerAngles({10, 33, -71});
        },
        [&] {
            child.transform().setPosition({1.9f, 2.3f, -0.6f});
        },
        [&] {
            child.transform().setRotation(Quat::fromEuler({80, -15, 30}));
        },
        [&] {
            parent.transform().setLocalScale({1.5f, -0.5f, 2.25f});
        },
        [&] {
            child.transform().setLocalPosition({-0.3f, 0.9f, 1.7f});
        },
        [&] {
            root.transform().setLocalEulerAngles({-40, 12, 5});
        },
        [&] {
            child.transform().setLocalPosition({2.1f, 0.2f, -3.1f});
        },
        [&] {
            loose.transform().setLocalScale({0.5f, 2, 1});
        },
        [&] {
            loose.transform().setLocalPosition({4.4f, -1.2f, 0.3f});
        },
        [&] { child.transform().setParent(&root.transform()); },
        [&] {
            child.transform().setLocalPosition({0.2f, -0.4f, 1.1f});
        },
        [&] {
            parent.transform().setPosition({5, 5, 5});
        },
        [&] { child.transform().setParent(nullptr, false); },
        [&] {
            child.transform().setLocalPosition({-6.1f, 0.5f, 2.2f});
        },
    };
    for (const auto& change : changes) {
        change();
        // The casts give the braced list one element type; pointers to different collider classes
        // would not deduce. All three are checked after each change, so a collider the change did
        // not concern must also still match.
        for (const Collider* c : {static_cast<const Collider*>(&sphere), static_cast<const Collider*>(&box),
                                  static_cast<const Collider*>(&rootSphere)}) {
            // Placed twice: once after the change, once more with nothing changed in between.
            for (int again = 0; again < 2; ++again) {
                WorldShape fresh = c->worldShape();
                const WorldShape& kept = c->placedShape();
                // Exact equality on purpose: the stored shape must come from the same arithmetic
                // as a fresh one, without drift from updating it step by step.
                EXPECT_EQ(kept.center, fresh.center);
                EXPECT_EQ(kept.halfExtents, fresh.halfExtents);
                EXPECT_EQ(kept.radius, fresh.radius);
            }
        }
    }
}

TEST_F(ColliderTest, TakesPartInTheWorldOnlyWhileSwitchedOn) {
    auto& object = engine->createObject("crate");
    auto& box = object.addComponent<BoxCollider>();
    EXPECT_EQ(engine->physics().colliderCount(), 1u);
    box.setEnabled(false);
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    box.setEnabled(true);
    // The collider itself is enabled here, so the count drops to zero solely because its object is
    // inactive.
    object.setActive(false);
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    object.setActive(true);
    object.destroy();
    // The collider leaves the count at the destroy call, before a frame has run. The check after
    // the frame shows that the later cleanup does not take it out a second time.
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    engine->frameHeadless();
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
}

TEST_F(ColliderTest, TagIsTheObjects) {
    auto& object = engine->createObject("hero");
    object.setTag("Player");
    auto& box = object.addComponent<BoxCollider>();
    EXPECT_TRUE(box.compareTag("Player"));
    // The tag changes after the collider was added, so a copy taken at that moment would still
    // read "Player".
    object.setTag("Enemy");
    EXPECT_EQ(box.tag(), "Enemy");
}

} // namespace
} // namespace lf
