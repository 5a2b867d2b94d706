#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Weak.hpp"
#include "engine/spline/Spline.hpp"

namespace lf {

class Collider;
class Rigidbody;
class SplinePath;

// One member of a crowd walking a path: it keeps a sideways offset of its own, slows down where
// the crowd is dense and steps away from its neighbours, driving its body's velocity and rotation
// in every physics tick. Needs a rigid body and a collider on its own object. A member without a
// path reports it at scene start, switches itself off and stays where the scene put it; it is
// still a neighbour to the others. The members' colliders form a query group of their own, so
// finding neighbours costs what the crowd costs, whatever else the scene holds.
class CrowdMovement : public Component {
public:
    static constexpr int kQueryGroup = 1;

    Weak<SplinePath> spline;
    float baseSpeed = 3;       // units per second with no neighbour near
    float minSpeed = 1;        // with 5 or more neighbours
    float maxSpeed = 4.5f;     // the density scale's zero end; 1 to 4 neighbours lie towards minSpeed
    float detectionRadius = 1; // of the neighbour query
    float avoidanceStrength = 5;
    float movementSmoothing = 5; // velocity per unit of distance to the target point
    float rotationSpeed = 10;    // fraction of the turn per second
    float lateralOffsetRange = 1;
    // On a closed path, walk on past the end into the next lap instead of stopping there.
    bool wrapAtEnd = false;

    // The percent the member aimed for in the last physics tick.
    float currentProgress() const { return progress; }
    float currentLateralOffset() const { return lateralOffset; }

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;

private:
    float AdjustSpeedBasedOnNeighbors();
    Vec3 CalculateAvoidanceForce() const;
    // How far ahead of its projection the member aims to walk at speed.
    float leadDistance(float speed, float h) const;
    float advance(float along) const;
    void joinCrowdGroup();

    Rigidbody* rb = nullptr;
    SplineSample sample;
    float progress = 0;
    float lateralOffset = 0;
    double projected = -1; // the last projection on the path, where the next one starts looking
    std::vector<CrowdMovement*> neighbors;
    std::vector<Collider*> hits; // the query's buffer, reused like neighbors
};

} // namespace lf
