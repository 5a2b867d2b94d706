#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Weak.hpp"

namespace lf {

class GameObject;

// Places effect copies and reward coins in the world. Every placed copy plays its particle
// effects at once; how a copy ends is up to its template. Scene singleton, set at creation.
class ParticleManager : public Component {
public:
    static ParticleManager* instance;

    Template particle; // the coin-arrival effect
    Template coin;     // a flying coin: carries a CoinMoveToTarget and a rigid body
    // Where every coin placed here flies to, usually a point in front of the coin counter.
    Weak<Transform> coinTarget;

    // A copy at the position with no rotation; none for an empty template.
    GameObject* GenerateParticle(const Template& effect, Vec3 position);
    // A copy at the position keeping the rotation its template gives it.
    GameObject* GenerateParticleSelfRotation(const Template& effect, Vec3 position);
    // count coins at the position, each switched on and aimed at coinTarget.
    void InstantateCoin(Vec3 position, int32_t count);
    // The arrival effect at the position; the coins call this when they land.
    GameObject* InstantiateCoinParticle(Vec3 position);

protected:
    void onCreate() override;
    void onDestroy() override;
};

} // namespace lf
