#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Weak.hpp"

namespace lf {

class Rigidbody;
class Transform;

// A reward coin: at scene start it bursts out in a random direction and tumbles for a moment, then
// physics lets go of it and it homes in on its target, ever faster. On arrival it credits 20 coins,
// places the arrival effect, asks for the coin sound and removes itself.
class CoinMoveToTarget : public Component {
public:
    static constexpr int kCoinValue = 20;
    static constexpr float kArrivalDistance = 0.5f;

    Rigidbody* rb = nullptr;

    // Set before the coin's scene start; a coin without a target lands where it is.
    void setTarget(Transform* target) { targetTransform = target; }
    float delaySeconds() const { return delayTimeToMove; }

protected:
    void onStart() override;

private:
    Sequence FlightSequence();
    // One frame of homing; true once the coin has landed.
    bool stepTowardsTarget();
    void land();
    void releaseFromPhysics();

    Weak<Transform> targetTransform;
    float timer = 0.01f;
    float delayTimeToMove = 1;
};

} // namespace lf
