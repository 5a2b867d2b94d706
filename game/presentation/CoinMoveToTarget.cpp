/*
 * Takes a coin from a physics burst to its payout. The start kicks the body and launches
 * FlightSequence, which waits out a random delay, takes the object out of physics and then moves
 * it once per frame until it has landed.
 */
#include "game/presentation/CoinMoveToTarget.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Random.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/ParticleManager.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

namespace {

constexpr float kBurstStrength = 4;

} // namespace

void CoinMoveToTarget::onStart() {
    Random& random = engine().random();
    delayTimeToMove = random.range(0.5f, 1.0f);
    Vec3 d = random.onUnitSphere();
    if (rb) {
        // Adding up to a unit direction keeps the vertical part between 0 and 2, so no coin is
        // kicked downwards. A level direction gives 4 sideways and 4 up.
        rb->addForce((d + Vec3::up()) * kBurstStrength, ForceMode::Impulse);
        // The kick is meant in radians per second; our bodies spin in degrees.
        rb->addTorque(d * kBurstStrength * kRadToDeg, ForceMode::Impulse);
    }
    startSequence(FlightSequence());
}

Sequence CoinMoveToTarget::FlightSequence() {
    co_await waitSeconds(delayTimeToMove);
    // Must come before the homing, or the body would go on moving an object whose position is now
    // set by hand.
    releaseFromPhysics();
    for (;;) {
        co_await endOfFrame();
        if (stepTowardsTarget()) {
            co_return;
        }
    }
}

void CoinMoveToTarget::releaseFromPhysics() {
    // Switched off rather than removed: the engine keeps components for their object's life.
    if (rb) {
        rb->setEnabled(false);
    }
    for (const auto& component : gameObject().components()) {
        if (auto* collider = dynamic_cast<Collider*>(component.get())) {
            collider->setEnabled(false);
        }
    }
}

bool CoinMoveToTarget::stepTowardsTarget() {
    Transform& self = transform();
    if (Transform* target = targetTransform.get()) {
        Vec3 p = self.position();
        Vec3 t = target->position();
        // The timer is the share of the remaining gap closed in this frame. It starts at 0.01 and
        // grows by the frame time, so after half a second about half the gap goes per frame, and
        // from 1 on the coin jumps onto the target.
        self.setPosition(p + (t - p) * clamp01(timer));
    }
    timer += engine().time().deltaTime;
    self.setLocalRotation(self.localRotation() * Quat::fromEuler({1, 1, 1}));

    Transform* target = targetTransform.get();
    // A target that no longer exists also ends the flight, so the coin still pays out.
    if (target && distance(self.position(), target->position()) > kArrivalDistance) {
        return false;
    }
    land();
    return true;
}

void CoinMoveToTarget::land() {
    if (GameManager::instance) {
        GameManager::instance->AddCoin(kCoinValue);
    }
    if (ParticleManager::instance) {
        ParticleManager::instance->InstantiateCoinParticle(transform().position());
    }
    if (SoundManager::instance) {
        SoundManager::instance->PlayCoinSound();
    }
    // Comes last, because the arrival effect needs the coin's position.
    gameObject().destroy();
}

} // namespace lf
