/*
 * Converts between local and world poses by walking the parent chain, and keeps the parent and
 * child links in step. No world value is stored; pose changes only stamp the transform, with
 * touch() for its position alone and touchTurn() for anything more, so that changedSince and
 * turnedSince can tell dependants what is stale. Reordering siblings leaves the stamps alone, as
 * it moves nothing.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <array>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"

namespace lf {

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    // world = parent * local, so the parent's inverse goes on the left. Normalizing removes the
    // rounding error of the product.
    localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
    touchTurn();
}

Vec3 Transform::lossyScale() const {
    // The root's scale first, then each child's, as the product from the root down always was;
    // without recursion for the usual few levels.
    if (!parent_) {
        return localScale_;
    }
    constexpr int kLevels = 16;
    std::array<const Transform*, kLevels> chain; // filled below as far as it is read
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        // A chain of more than 16 levels hands everything above this transform to a recursive
        // call, which works in the same root-first order.
        if (n == kLevels) {
            return scale(parent_->lossyScale(), localScale_);
        }
        chain[static_cast<size_t>(n++)] = t;
    }
    // The last entry is the root. Scales of 2, 3 and 0.5 from the root down give 2, then 6, then 3
    // on that axis.
    Vec3 s = chain[static_cast<size_t>(n - 1)]->localScale_;
    for (int i = n - 2; i >= 0; --i) {
        s = scale(s, chain[static_cast<size_t>(i)]->localScale_);
    }
    return s;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes transformPoint from the outermost parent inwards: position, then rotation, then
    // scale. With local x 1 and scale 2, world x 5 becomes (5 - 1) / 2 = 2. An axis scaled to 0
    // cannot be undone and reads 0.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = localRotation_.inverse() * (p - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // The world pose and the activity must be read before detaching, since all of them depend on
    // the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    // Needed even after detachFromParent, which stamps nothing when there was no parent.
    touchTurn();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes
        // 3.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        touchTurn();
    }
    // Called once the links are final, so that activity is compared between the old and the new
    // place.
    owner_.hierarchyActivityChanged(wasActive);
}

void Transform::detachFromParent() {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    touchTurn();
}

int Transform::siblingIndex() const {
    if (!parent_) {
        return 0;
    }
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setAsLastSibling() {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name() == name) {
            return c;
        }
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

} // namespace lf
