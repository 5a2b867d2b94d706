/*
 * Checks how a rigid body's velocities, forces and requested rotations change its transform as
 * fixed steps run. The fixture creates one body, and the tests set its fields, advance frames of
 * one step each and compare the pose with hand-computed values. Forces and moveRotation() wait for
 * the next step, so several tests look at the body both before and after it.
 */
#include "engine/physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr float kDt = Time::kFixedStepSeconds;

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RigidbodyTest : public test::EngineFixture {
protected:
    // The body is created in the initializer list because a reference member must be bound there.
    // The base fixture is constructed first, so its engine already exists.
    RigidbodyTest() : body(engine->createObject("body").addComponent<Rigidbody>()) {}
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine->frame(kDt);
        }
    }
    Vec3 position() const { return body.transform().position(); }

    Rigidbody& body;
};

TEST_F(RigidbodyTest, GravityIntegratesVelocityThenPosition) {
    constexpr int kSteps = 50;
    step(kSteps);
    // Fifty steps make one second here, so the speed reaches -9.81. Position adds the new velocity
    // in each step, giving the sum 1 + 2 + ... + 50 = 1275 times 9.81 * kDt * kDt, about 5.0
    // downwards. Moving by the old velocity would give 1225 and fail.
    EXPECT_NEAR(body.velocity.y, -9.81f * kDt * kSteps, 1e-4f);
    // Each step moves by the velocity it has just reached.
    EXPECT_NEAR(position().y, -9.81f * kDt * kDt * kSteps * (kSteps + 1) / 2, 1e-3f);
    EXPECT_EQ(position().x, 0);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float velocityAfterOneStep;
};

class ForceModes : public RigidbodyTest, public testing::WithParamInterface<ForceCase> {};

// With mass 2, a force of 4 adds 4 / 2 * kDt to the velocity, while an impulse adds the full 4 / 2
// = 2 regardless of step length. Torque is expected to follow the same arithmetic.
TEST_P(ForceModes, ActOnceOnTheNextStepScaledByMass) {
    body.useGravity = false;
    body.mass = 2;
    body.addForce({4, 0, 0}, GetParam().mode);
    body.addTorque({0, 4, 0}, GetParam().mode);
    EXPECT_EQ(body.velocity, Vec3{}) << "nothing moves before the step";
    step();
    EXPECT_NEAR(body.velocity.x, GetParam().velocityAfterOneStep, 1e-5f);
    EXPECT_NEAR(body.angularVelocity.y, GetParam().velocityAfterOneStep, 1e-5f);
    EXPECT_NEAR(position().x, GetParam().velocityAfterOneStep * kDt, 1e-6f);
    step();
    EXPECT_NEAR(body.velocity.x, GetParam().velocityAfterOneStep, 1e-5f) << "used up by the first step";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         testing::Values(ForceCase{"Force", ForceMode::Force, 4.0f / 2 * kDt},
                                         ForceCase{"Impulse", ForceMode::Impulse, 4.0f / 2}),
                         [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, AngularVelocityTurnsInDegreesPerSecond) {
    body.useGravity = false;
    body.angularVelocity = {0, 90, 0};
    step(50);
    expectNear(body.transform().forward(), Vec3::right(), 1e-3f);
}

TEST_F(RigidbodyTest, MoveRotationTakesEffectAtTheNextStepInPlaceOfTheSpin) {
    body.useGravity = false;
    body.angularVelocity = {0, 45, 0};
    // The target turns about z and the spin about y, so any spin mixed into the first step would
    // show as an angle to the target.
    Quat target = Quat::fromEuler({0, 0, 30});
    body.moveRotation(target);
    EXPECT_EQ(body.transform().rotation(), Quat::identity());
    step();
    EXPECT_NEAR(angleBetween(body.transform().rotation(), target), 0, 1e-3f);
    step();
    EXPECT_NEAR(angleBetween(body.transform().rotation(), target), 45 * kDt, 1e-2f) << "spinning resumes";
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresGravityAndForcesButTakesMoveRotation) {
    body.isKinematic = true;
    body.velocity = {1, 0, 0};
    body.addForce({0, 100, 0}, ForceMode::Impulse);
    Quat target = Quat::fromEuler({0, 90, 0});
    body.moveRotation(target);
    step(5);
    // The velocity set above does not move a kinematic body either, so the position stays exactly
    // at the origin.
    EXPECT_EQ(position(), Vec3{});
    EXPECT_NEAR(angleBetween(body.transform().rotation(), target), 0, 1e-3f);
}

TEST_F(RigidbodyTest, SwitchedOffBodyStaysAndForgetsPendingForces) {
    body.addForce({0, 100, 0}, ForceMode::Impulse);
    body.setEnabled(false);
    step(5);
    EXPECT_EQ(position(), Vec3{});
    body.setEnabled(true);
    // With gravity off, the impulse given before the switch-off is the one thing that could still
    // change the velocity.
    body.useGravity = false;
    step();
    EXPECT_EQ(body.velocity, Vec3{});

    body.velocity = {1, 0, 0};
    body.gameObject().destroy();
    step(5);
    // After the destroy only the world's count is read, since the body reference may no longer
    // point to a live component.
    EXPECT_EQ(engine->physics().bodyCount(), 0u);
}

TEST_F(RigidbodyTest, BodyOnAChildMovesInWorldSpace) {
    auto& parent = engine->createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    // Parenting keeps the world position, so the body stays at the origin. One second at speed 1
    // must then move it by 1 in the world, not by 2 as the parent's scale would if the velocity
    // were local.
    body.transform().setParent(&parent.transform());
    body.useGravity = false;
    body.velocity = {0, 0, 1};
    step(50);
    expectNear(position(), {0, 0, 1}, 1e-3f);
}

} // namespace
} // namespace lf
