#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/BroadPhase.hpp"

namespace lf {

class Engine;
class GameObject;
class PoseClock;
class Collider;
class Rigidbody;

// The trigger and body simulation, stepped by the engine on the fixed physics step. It knows the
// colliders and bodies that are switched on; they join and leave it themselves. Touches are kept
// per pair of collider registrations between steps, so each touch start is reported once. Sphere
// queries share one grid over the colliders' placed shapes until a pose or a collider changes.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PoseClock& clock) : clock_(clock) {}
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Moves bodies, then sends the trigger contacts that began in this step to both sides.
    void step(Engine& engine, float dtSeconds);
    // Switched-on colliders (triggers or not) overlapping the sphere, in the world's order; the
    // first form refills the caller's buffer.
    void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius);

    Vec3 gravity{0, -9.81f, 0};
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    // Called by colliders and bodies at switch-on and switch-off; not for game code.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void colliderReshaped() { queryIndexValid_ = false; }

private:
    struct Touch {
        uint64_t first = 0; // contact ids, first < second
        uint64_t second = 0;
        auto operator<=>(const Touch&) const = default;
    };
    struct Contact {
        Touch touch;
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Held through the dispatch so that a hook destroying an object at once frees nothing
        // another contact of the same step still points into.
        std::shared_ptr<GameObject> keepA;
        std::shared_ptr<GameObject> keepB;
    };

    void moveBodies(float dtSeconds);
    void placeShapes(std::vector<BroadPhase::Item>& items) const;
    void findTouches();
    void dispatch(const Contact& contact);
    static void sendTouch(Collider& self, Collider& other);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    uint64_t nextContactId_ = 1;
    BroadPhase broadPhase_;
    std::vector<BroadPhase::Item> items_;
    std::vector<BroadPhase::Pair> pairs_;
    std::vector<Touch> touching_; // sorted
    std::vector<Touch> current_;
    std::vector<Contact> began_;

    const PoseClock& clock_;
    BroadPhase queryPhase_;
    std::vector<BroadPhase::Item> queryItems_;
    std::vector<uint32_t> queryHits_;
    uint64_t queryIndexAt_ = 0; // pose-clock tick the query grid was built at
    bool queryIndexValid_ = false;
};

} // namespace lf
