#include <gtest/gtest.h>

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
    auto& box = child.addComponent<BoxCollider>(Vec3{0, 0, 1}, Vec3{1, 2, 4});

    WorldShape shape = box.worldShape();
    // A quarter turn about y swaps the box's x and z extents and carries the local center along.
    expectNear(shape.center, {14, 0, 0});
    expectNear(shape.halfExtents, {4, 2, 1});
}

TEST_F(ColliderTest, SphereRadiusTakesTheLargestScaleAxis) {
    auto& object = engine->createObject("ball");
    object.transform().setLocalScale({1, -3, 2});
    auto& sphere = object.addComponent<SphereCollider>(Vec3{0, 1, 0}, 0.5f);

    WorldShape shape = sphere.worldShape();
    expectNear(shape.center, {0, -3, 0});
    EXPECT_FLOAT_EQ(shape.radius, 1.5f);
}

TEST_F(ColliderTest, TakesPartInTheWorldOnlyWhileSwitchedOn) {
    auto& object = engine->createObject("crate");
    auto& box = object.addComponent<BoxCollider>();
    EXPECT_EQ(engine->physics().colliderCount(), 1u);
    box.setEnabled(false);
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    box.setEnabled(true);
    object.setActive(false);
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    object.setActive(true);
    object.destroy();
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
    engine->frameHeadless();
    EXPECT_EQ(engine->physics().colliderCount(), 0u);
}

TEST_F(ColliderTest, TagIsTheObjects) {
    auto& object = engine->createObject("hero");
    object.setTag("Player");
    auto& box = object.addComponent<BoxCollider>();
    EXPECT_TRUE(box.compareTag("Player"));
    object.setTag("Enemy");
    EXPECT_EQ(box.tag(), "Enemy");
}

} // namespace
} // namespace lf
