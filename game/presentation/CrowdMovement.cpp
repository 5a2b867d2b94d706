#include "game/presentation/CrowdMovement.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/spline/SplinePath.hpp"

namespace lf {

namespace {

constexpr float kNormaliseEpsilon = 0.00001f;
constexpr float kCrowdedNeighbours = 5;

Vec3 normalise(Vec3 v) {
    float length = v.length();
    return length > kNormaliseEpsilon ? v / length : Vec3{};
}

// The rotation that looks along forward with world up kept up.
Quat lookRotation(Vec3 forward) {
    Vec3 f = normalise(forward);
    if (f == Vec3{}) {
        return Quat::identity();
    }
    float yaw = std::atan2(f.x, f.z) * kRadToDeg;
    // A level heading (the whole path is flat) needs no arc sine: asin(±0) is ±0.
    float rise = std::clamp(-f.y, -1.0f, 1.0f);
    float pitch = (rise == 0 ? rise : std::asin(rise)) * kRadToDeg;
    return Quat::fromEuler({pitch, yaw, 0});
}

} // namespace

void CrowdMovement::onCreate() {
    joinCrowdGroup();
}

void CrowdMovement::joinCrowdGroup() {
    for (const auto& c : gameObject().components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get())) {
            collider->setQueryGroup(kQueryGroup);
        }
    }
}

void CrowdMovement::onStart() {
    // Colliders added after this component join here.
    joinCrowdGroup();
    rb = gameObject().getComponent<Rigidbody>();
    if (!spline) {
        engine().log().error("CrowdMovement on " + gameObject().name() + ": the spline is not assigned");
        setEnabled(false);
        return;
    }
    lateralOffset = engine().random().range(-lateralOffsetRange, lateralOffsetRange);
    neighbors.reserve(8);
    hits.reserve(8);
}

void CrowdMovement::onPhysicsStep() {
    SplinePath* path = spline.get();
    if (!path || !rb) {
        return;
    }
    float h = engine().time().deltaTime;
    float speed = AdjustSpeedBasedOnNeighbors();
    Vec3 position = transform().position();
    projected = projected < 0 ? path->project(position, 0.0, 1.0) : path->projectNear(position, projected);
    progress = static_cast<float>(projected);
    float length = path->length(0.0, 1.0);
    if (length > 0) {
        progress = advance(leadDistance(speed, h) / length + progress);
    }
    sample = path->evaluate(progress, false);

    Quat targetRotation = lookRotation(sample.forward);
    Vec3 side = normalise(cross(sample.forward, Vec3::up()));
    Vec3 avoidance = CalculateAvoidanceForce();
    Vec3 target = sample.position + side * lateralOffset + avoidance * avoidanceStrength;
    rb->velocity = (target - position) * movementSmoothing;
    rb->moveRotation(slerp(transform().rotation(), targetRotation, h * rotationSpeed));
}

float CrowdMovement::leadDistance(float speed, float h) const {
    // The velocity is the gap to the target times movementSmoothing, and the gap is measured from
    // the member's own projection every tick. Aiming one step's walk ahead would make the member
    // crawl at speed x step x smoothing (a tenth of it with the defaults); aiming 1/smoothing
    // seconds of walk ahead makes it walk at speed itself, whatever the physics step.
    return movementSmoothing > 0 ? speed / movementSmoothing : speed * h;
}

float CrowdMovement::advance(float along) const {
    if (std::isnan(along)) {
        return progress;
    }
    SplinePath* path = spline.get();
    if (wrapAtEnd && path && path->spline().closed() && std::isfinite(along)) {
        return along - std::floor(along);
    }
    return clamp01(along);
}

float CrowdMovement::AdjustSpeedBasedOnNeighbors() {
    neighbors.clear();
    engine().physics().overlapSphere(transform().position(), detectionRadius, kQueryGroup, hits);
    for (Collider* collider : hits) {
        auto* other = collider->gameObject().getComponent<CrowdMovement>();
        if (other && other != this) {
            neighbors.push_back(other);
        }
    }
    if (neighbors.empty()) {
        return baseSpeed;
    }
    float t = clamp01(static_cast<float>(neighbors.size()) / kCrowdedNeighbours);
    return maxSpeed + t * (minSpeed - maxSpeed);
}

Vec3 CrowdMovement::CalculateAvoidanceForce() const {
    Vec3 sum;
    Vec3 own = transform().position();
    for (const CrowdMovement* neighbour : neighbors) {
        Vec3 d = own - neighbour->transform().position();
        float length = d.length();
        if (length > 0) {
            sum += normalise(d) / length;
        }
    }
    return normalise(sum);
}

} // namespace lf
