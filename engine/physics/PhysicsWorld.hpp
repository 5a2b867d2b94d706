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
// queries share one grid over the colliders' placed shapes, brought up to date when a pose or a
// collider changed; a query group has a grid of its own, so a query over it costs what it holds.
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
    // The same among the colliders of one query group (see Collider::setQueryGroup).
    void overlapSphere(Vec3 center, float radius, int group, std::vector<Collider*>& out);

    Vec3 gravity{0, -9.81f, 0};
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    // Called by colliders and bodies at switch-on and switch-off; not for game code.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void colliderReshaped();
    void joinGroup(Collider& collider);
    void leaveGroup(Collider& collider);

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

    // A query grid over some colliders, brought up to date before a query when anything changed.
    struct QueryIndex {
        BroadPhase phase;
        std::vector<BroadPhase::Item> items;
        std::vector<uint32_t> hits;
        uint64_t builtAt = 0; // pose-clock tick the grid was brought up to date at
        bool valid = false;
        bool current(uint64_t now) const { return valid && builtAt == now; }
    };
    struct Group {
        std::vector<Collider*> members;
        QueryIndex index;
    };

    void moveBodies(float dtSeconds);
    static void placeShapes(const std::vector<Collider*>& colliders, std::vector<BroadPhase::Item>& items);
    static void lookAhead(const std::vector<Collider*>& colliders, size_t i);
    void query(QueryIndex& index, const std::vector<Collider*>& colliders, const WorldShape& probe);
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
    QueryIndex everything_;
    std::vector<Group> groups_; // by group number
};

} // namespace lf
