#pragma once

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace lf {

class PhysicsWorld;

enum class ForceMode {
    Force,  // applied over the step: changes velocity by force / mass * step
    Impulse // applied at once: changes velocity by impulse / mass
};

// A moving body. While switched on, each physics step integrates its velocity (gravity and the
// forces added since the last step) and moves the object; a kinematic body moves only through
// moveRotation. There is no solid collision response: bodies pass through each other.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    Vec3 velocity;
    Vec3 angularVelocity; // degrees per second, world axes
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;

    // Gathered until the next step; dropped when the body is switched off.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque acts on angularVelocity as a force does on velocity, with the mass as inertia.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // The world rotation the object takes at the next step (in place of that step's spin).
    void moveRotation(Quat rotation) { pendingRotation_ = rotation; }

protected:
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

private:
    friend class PhysicsWorld;

    void integrate(Vec3 gravity, float dtSeconds);
    void leaveWorld();
    void clearPending();

    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;
    Vec3 force_;
    Vec3 impulse_;
    Vec3 torque_;
    Vec3 angularImpulse_;
    std::optional<Quat> pendingRotation_;
};

} // namespace lf
