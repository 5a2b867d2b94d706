#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/PoseClock.hpp"

namespace lf {

class GameObject;

// Position, rotation and scale of one scene object relative to its parent, and the hierarchy
// itself. World values are derived on demand by walking up the parents.
class Transform {
public:
    Transform(GameObject& owner, PoseClock& clock) : owner_(owner), clock_(clock) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        touchTurn();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touchTurn();
    }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }

    Vec3 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Maps a point of this transform's local space into the world. Inline, as the colliders'
    // placing calls it for every moved shape of every step.
    Vec3 transformPoint(Vec3 local) const {
        Vec3 p = local;
        for (const Transform* t = this; t; t = t->parent_) {
            p = t->localRotation_ * scale(t->localScale_, p) + t->localPosition_;
        }
        return p;
    }
    // transformPoint in two halves, for callers that keep the first: this transform's own turn and
    // scale of a local point, then its position and the parents' poses on top.
    Vec3 turnPoint(Vec3 local) const { return localRotation_ * scale(localScale_, local); }
    Vec3 placeTurnedPoint(Vec3 turned) const {
        Vec3 p = turned + localPosition_;
        return parent_ ? parent_->transformPoint(p) : p;
    }
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Re-parents this transform; with worldPositionStays the world pose is kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(index); }
    int siblingIndex() const;
    void setAsLastSibling();
    // Finds a direct child by object name.
    Transform* find(std::string_view name) const;
    bool isChildOf(const Transform& other) const;
    // True when this transform or one of its parents changed after the given pose-clock tick.
    // Inline, as every collider asks both every step.
    bool changedSince(uint64_t tick) const {
        for (const Transform* t = this; t; t = t->parent_) {
            if (t->stamp_ > tick) {
                return true;
            }
        }
        return false;
    }
    // The same, but leaving out this transform's own local position: true when its rotation, scale
    // or parent, or any pose of a parent, changed after the tick.
    bool turnedSince(uint64_t tick) const {
        return turnStamp_ > tick || (parent_ && parent_->changedSince(tick));
    }

private:
    friend class GameObject;
    friend class Engine;
    void detachFromParent();
    // Stamps this transform with the next pose-clock tick.
    void touch() { stamp_ = clock_.tick(); }
    // The same for a change of more than the local position.
    void touchTurn() { stamp_ = turnStamp_ = clock_.tick(); }

    GameObject& owner_;
    PoseClock& clock_; // the owner's engine's, kept at hand for touch()
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t stamp_ = 0;
    uint64_t turnStamp_ = 0; // the last stamp that was not a local position's alone
};

} // namespace lf
