/*
 * Keeps the lists of switched-on colliders and bodies, advances the bodies, and turns shape
 * overlaps into trigger contacts and sphere query results. A step integrates first and then places
 * every collider, so contacts reflect the new poses. Broad-phase results are indices into the list
 * that was placed, so items and colliders must stay in the same order until the results are read.
 * Each collider and body stores its own list index, which makes removal constant-time but reorders
 * the list.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/PoseClock.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace lf {

namespace {
// Both distances count list places: collider 12 is asked for at i = 4 and its transform at i = 8,
// four places before its shape is needed.
constexpr size_t kColliderLookahead = 8;
constexpr size_t kPoseLookahead = 4;
constexpr size_t kCacheLine = 64;
} // namespace

PhysicsWorld::~PhysicsWorld() {
    // Members may outlive the world. With world_ null their own leaveWorld does nothing instead of
    // calling into a destroyed object.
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
    // Ids only grow and are not reused, so a pair of them names one registration of both
    // colliders, unlike list indices, which change on removal.
    collider.contactId_ = nextContactId_++;
    collider.worldIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    everything_.valid = false;
    joinGroup(collider);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.world_ != this) {
        return;
    }
    // The last collider fills the gap and takes over its index. With A, B, C, removing A leaves C,
    // B. When the removed collider is itself the last, the assignments change nothing and the pop
    // drops it.
    Collider* last = colliders_.back();
    colliders_[collider.worldIndex_] = last;
    last->worldIndex_ = collider.worldIndex_;
    colliders_.pop_back();
    // The group is left while the collider still holds its group number and index. The grid over
    // everything goes stale too, since its item indices no longer match the list.
    leaveGroup(collider);
    collider.world_ = nullptr;
    everything_.valid = false;
}

void PhysicsWorld::colliderReshaped() {
    everything_.valid = false;
    for (Group& group : groups_) {
        group.index.valid = false;
    }
}

void PhysicsWorld::joinGroup(Collider& collider) {
    auto number = static_cast<size_t>(collider.queryGroup_);
    if (number == 0) {
        return;
    }
    // Groups are indexed directly by number, so joining group 3 first creates entries 0 to 3, and
    // entry 0 stays unused. Growing may move the groups, so no reference to one may be held across
    // a join.
    if (groups_.size() <= number) {
        groups_.resize(number + 1);
    }
    Group& group = groups_[number];
    collider.groupIndex_ = group.members.size();
    group.members.push_back(&collider);
    group.index.valid = false;
}

// The same fill-from-the-end removal as in the world's list, using groupIndex_. It assumes the
// collider really is a member of the group its number names.
void PhysicsWorld::leaveGroup(Collider& collider) {
    auto number = static_cast<size_t>(collider.queryGroup_);
    if (number == 0 || number >= groups_.size()) {
        return;
    }
    Group& group = groups_[number];
    Collider* last = group.members.back();
    group.members[collider.groupIndex_] = last;
    last->groupIndex_ = collider.groupIndex_;
    group.members.pop_back();
    group.index.valid = false;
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
    // Clearing releases the owners held for the dispatch, which may destroy objects now that no
    // contact is left to read. Handing the vector back keeps its capacity for the next step.
    began.clear();
    began_ = std::move(began);
}

void PhysicsWorld::moveBodies(float dtSeconds) {
    // Integration runs no game code, so the list cannot change under us.
    for (Rigidbody* body : bodies_) {
        body->integrate(gravity, dtSeconds);
    }
}

void PhysicsWorld::placeShapes(const std::vector<Collider*>& colliders,
                               std::vector<BroadPhase::Item>& items) {
    items.clear();
    for (size_t i = 0; i < colliders.size(); ++i) {
        lookAhead(colliders, i);
        Collider* c = colliders[i];
        // One item is pushed per collider, skipping none, so item i describes collider i. The
        // object's address is the group, which keeps colliders of one object from pairing with
        // each other.
        items.push_back({c->placedShape(), c->isTrigger, &c->gameObject()});
    }
}

void PhysicsWorld::lookAhead(const std::vector<Collider*>& colliders, size_t i) {
    // Colliders and their objects lie all over the heap: each is asked for a few places ahead, its
    // object's pose (read by the placing) a little later, once the collider is in.
    if (i + kColliderLookahead < colliders.size()) {
        __builtin_prefetch(colliders[i + kColliderLookahead]);
        __builtin_prefetch(reinterpret_cast<const char*>(colliders[i + kColliderLookahead]) + kCacheLine);
    }
    if (i + kPoseLookahead < colliders.size()) {
        const auto* pose = reinterpret_cast<const char*>(&colliders[i + kPoseLookahead]->transform());
        __builtin_prefetch(pose);
        __builtin_prefetch(pose + kCacheLine);
    }
}

// Builds this step's sorted touches, keeps as new those absent from the previous step's list, and
// then makes this list the previous one.
void PhysicsWorld::findTouches() {
    placeShapes(colliders_, items_);
    broadPhase_.findPairs(items_, pairs_);

    current_.clear();
    began_.clear();
    for (const BroadPhase::Pair& pair : pairs_) {
        Collider* a = colliders_[pair.a];
        Collider* b = colliders_[pair.b];
        // Ordering by id gives a pair one key whichever way the grid reports it: ids 7 and 3
        // become the touch 3, 7.
        if (a->contactId_ > b->contactId_) {
            std::swap(a, b);
        }
        current_.push_back({a->contactId_, b->contactId_});
        began_.push_back({current_.back(), a, b, nullptr, nullptr});
    }
    // This list becomes touching_ at the end, and the next step's binary search needs it sorted.
    std::sort(current_.begin(), current_.end());
    // Registration order makes the dispatch order independent of the grid.
    std::sort(began_.begin(), began_.end(),
              [](const Contact& x, const Contact& y) { return x.touch < y.touch; });
    std::erase_if(began_, [this](const Contact& c) {
        return std::binary_search(touching_.begin(), touching_.end(), c.touch);
    });
    // Owners are taken only after the filtering, so continuing touches cost no reference counting.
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
    // Checked for each direction just before sending, since an earlier hook in the same step may
    // have switched off or destroyed the receiver.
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

void PhysicsWorld::query(QueryIndex& index, const std::vector<Collider*>& colliders,
                         const WorldShape& probe) {
    // The grid is reused while the pose clock stands at the tick it was built at and no collider
    // joined, left or changed shape. Several queries between pose changes therefore share one
    // placement pass.
    if (!index.current(clock_.now())) {
        placeShapes(colliders, index.items);
        index.phase.build(index.items);
        index.builtAt = clock_.now();
        index.valid = true;
    }
    index.phase.query(probe, index.items, index.hits);
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) {
    out.clear();
    query(everything_, colliders_, WorldShape::sphere(center, radius));
    // The hits come in ascending order, so the result follows the world's list without a sort.
    for (uint32_t i : everything_.hits) {
        out.push_back(colliders_[i]);
    }
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, int group, std::vector<Collider*>& out) {
    out.clear();
    if (group <= 0) {
        overlapSphere(center, radius, out);
        return;
    }
    // No collider has joined a group with this number, so the result stays empty.
    if (static_cast<size_t>(group) >= groups_.size()) {
        return;
    }
    Group& g = groups_[static_cast<size_t>(group)];
    query(g.index, g.members, WorldShape::sphere(center, radius));
    for (uint32_t i : g.index.hits) {
        out.push_back(g.members[i]);
    }
    // Members are in join order, further shuffled by removals, so hits are sorted by world index
    // to match the order of the ungrouped query.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->worldIndex_ < b->worldIndex_; });
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out);
    return out;
}

} // namespace lf
