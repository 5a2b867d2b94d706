/*
 * Gathers forces, impulses, torques and a requested rotation between steps, and applies them once
 * when the world calls integrate. Integration ends by clearing them, so a force meant to last must
 * be added again for every step.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace lf {

namespace {
constexpr float kMinMass = 1e-6f;
}

Rigidbody::~Rigidbody() {
    leaveWorld();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    (mode == ForceMode::Force ? force_ : impulse_) += force;
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    (mode == ForceMode::Force ? torque_ : angularImpulse_) += torque;
}

void Rigidbody::onEnable() {
    engine().physics().addBody(*this);
}

void Rigidbody::onDisable() {
    leaveWorld();
    clearPending();
}

void Rigidbody::onDestroy() {
    leaveWorld();
}

void Rigidbody::leaveWorld() {
    if (world_) {
        world_->removeBody(*this);
    }
}

void Rigidbody::clearPending() {
    force_ = impulse_ = torque_ = angularImpulse_ = Vec3{};
    pendingRotation_.reset();
}

void Rigidbody::integrate(Vec3 gravity, float dtSeconds) {
    Transform& t = transform();
    if (isKinematic) {
        if (pendingRotation_) {
            t.setRotation(*pendingRotation_);
        }
        // Forces added while kinematic are dropped here, so they cannot pile up and act at once
        // when the body becomes dynamic.
        clearPending();
        return;
    }
    float inverseMass = 1.0f / std::max(mass, kMinMass);
    // With mass 2 and a step of 0.02, a force of 10 adds 0.1 to the velocity, while an impulse of
    // 10 adds 5.
    velocity += (force_ * dtSeconds + impulse_) * inverseMass;
    if (useGravity) {
        velocity += gravity * dtSeconds;
    }
    angularVelocity += (torque_ * dtSeconds + angularImpulse_) * inverseMass;
    t.setPosition(t.position() + velocity * dtSeconds);
    if (pendingRotation_) {
        t.setRotation(*pendingRotation_);
    } else if (float speed = angularVelocity.length(); speed > 0) {
        // The speed test above keeps this division from dividing by zero. Multiplying the spin on
        // the left turns about world axes, and normalizing stops rounding errors from building up
        // over many steps.
        Quat spin = Quat::angleAxis(speed * dtSeconds, angularVelocity / speed);
        t.setRotation((spin * t.rotation()).normalized());
    }
    clearPending();
}

} // namespace lf
