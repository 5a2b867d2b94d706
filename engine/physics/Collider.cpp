/*
 * Ties a collider to the physics world and caches its placed shape. The enable hook registers it,
 * while disable, destroy and the destructor all go through leaveWorld, which does nothing once the
 * world has cleared world_. Placing reuses the cached shape until the transform or the local shape
 * changes, and shapeChanged also makes the world's query grids stale.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace lf {

Collider::~Collider() {
    leaveWorld();
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}

const WorldShape& Collider::placedShape() const {
    const Transform& t = transform();
    if (placedValid_ && !t.changedSince(placedAt_)) {
        return placed_;
    }
    // An enemy's march moves its position alone: the turn of the center and the shape's size stay.
    if (placedValid_ && !t.turnedSince(placedAt_)) {
        placed_.center = t.placeTurnedPoint(placedTurn_);
    } else {
        placed_ = worldShape();
        placedTurn_ = t.turnPoint(center());
        placedValid_ = true;
    }
    placedAt_ = engine().poseClock().now();
    return placed_;
}

void Collider::setQueryGroup(int group) {
    group = std::max(group, 0);
    if (group == queryGroup_) {
        return;
    }
    if (world_) {
        // Leaving comes before the number changes, because the world finds the old member list
        // through queryGroup_ and the slot through groupIndex_.
        world_->leaveGroup(*this);
    }
    queryGroup_ = group;
    if (world_) {
        world_->joinGroup(*this);
    }
}

void Collider::shapeChanged() {
    placedValid_ = false;
    if (world_) {
        world_->colliderReshaped();
    }
}

void Collider::onEnable() {
    engine().physics().addCollider(*this);
}

void Collider::onDisable() {
    leaveWorld();
}

void Collider::onDestroy() {
    leaveWorld();
}

void Collider::leaveWorld() {
    if (world_) {
        world_->removeCollider(*this);
    }
}

} // namespace lf
