#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/PoseClock.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace lf {

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        b->world_ = nullptr;
    }
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.world_) {
        return;
    }
    collider.world_ = this;
    collider.contactId_ = nextContactId_++;
    collider.worldIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    queryIndexValid_ = false;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) {
        return;
    }
    Collider* last = colliders_.back();
    colliders_[collider.worldIndex_] = last;
    last->worldIndex_ = collider.worldIndex_;
    colliders_.pop_back();
    collider.world_ = nullptr;
    queryIndexValid_ = false;
}

void PhysicsWorld::addBody(Rigidbody& body) {
    if (body.world_) {
        return;
    }
    body.world_ = this;
    body.worldIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (body.world_ != this) {
        return;
    }
    Rigidbody* last = bodies_.back();
    bodies_[body.worldIndex_] = last;
    last->worldIndex_ = body.worldIndex_;
    bodies_.pop_back();
    body.world_ = nullptr;
}

void PhysicsWorld::step(Engine& /*engine*/, float dtSeconds) {
    moveBodies(dtSeconds);
    findTouches();
    // Everything is gathered before the first hook runs: hooks may switch off, destroy or add
    // colliders, which changes the lists walked above.
    auto began = std::move(began_);
    began_.clear();
    for (const Contact& contact : began) {
        dispatch(contact);
    }
    began.clear();
    began_ = std::move(began);
}

void PhysicsWorld::moveBodies(float dtSeconds) {
    // Integration runs no game code, so the list cannot change under us.
    for (Rigidbody* body : bodies_) {
        body->integrate(gravity, dtSeconds);
    }
}

void PhysicsWorld::placeShapes(std::vector<BroadPhase::Item>& items) const {
    items.clear();
    for (Collider* c : colliders_) {
        items.push_back({c->placedShape(), c->isTrigger, &c->gameObject()});
    }
}

void PhysicsWorld::findTouches() {
    placeShapes(items_);
    broadPhase_.findPairs(items_, pairs_);

    current_.clear();
    began_.clear();
    for (const BroadPhase::Pair& pair : pairs_) {
        Collider* a = colliders_[pair.a];
        Collider* b = colliders_[pair.b];
        if (a->contactId_ > b->contactId_) {
            std::swap(a, b);
        }
        current_.push_back({a->contactId_, b->contactId_});
        began_.push_back({current_.back(), a, b, nullptr, nullptr});
    }
    std::sort(current_.begin(), current_.end());
    // Registration order makes the dispatch order independent of the grid.
    std::sort(began_.begin(), began_.end(),
              [](const Contact& x, const Contact& y) { return x.touch < y.touch; });
    std::erase_if(began_, [this](const Contact& c) {
        return std::binary_search(touching_.begin(), touching_.end(), c.touch);
    });
    for (Contact& c : began_) {
        c.keepA = c.a->gameObject().shared_from_this();
        c.keepB = c.b->gameObject().shared_from_this();
    }
    // Pairs whose collider left the world drop out here, since they can no longer be found.
    std::swap(touching_, current_);
}

void PhysicsWorld::dispatch(const Contact& contact) {
    sendTouch(*contact.a, *contact.b);
    sendTouch(*contact.b, *contact.a);
}

void PhysicsWorld::sendTouch(Collider& self, Collider& other) {
    GameObject& object = self.gameObject();
    if (!self.isActiveAndEnabled() || object.isDestroyed()) {
        return;
    }
    // Index loop: a hook may add components.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->isActiveAndEnabled()) {
            c->onTrigger(other);
        }
    }
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) {
    out.clear();
    if (!queryIndexValid_ || queryIndexAt_ != clock_.now()) {
        placeShapes(queryItems_);
        queryPhase_.build(queryItems_);
        queryIndexAt_ = clock_.now();
        queryIndexValid_ = true;
    }
    queryPhase_.query(WorldShape::sphere(center, radius), queryItems_, queryHits_);
    for (uint32_t i : queryHits_) {
        out.push_back(colliders_[i]);
    }
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out);
    return out;
}

} // namespace lf
