#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/physics/WorldShape.hpp"

namespace lf {

class PhysicsWorld;

// Base of the collision shapes. A collider takes part in the physics world while it is switched on
// (registered at switch-on, dropped at switch-off and destruction). A trigger collider touching any
// other collider sends a trigger contact to the components of both objects when the touch begins.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;

    // The tag of the object this collider sits on.
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const { return this->tag() == tag; }
    // The shape placed in the world from the object's current transform.
    virtual WorldShape worldShape() const = 0;
    // The shape's middle in the object's local space.
    virtual Vec3 center() const = 0;
    // The same, kept from the last call until this object, a parent or the collider's own shape
    // changes.
    const WorldShape& placedShape() const;
    // A query group (above 0) indexes its colliders on their own as well, for queries that look at
    // that group alone; 0, the default, is in no group.
    int queryGroup() const { return queryGroup_; }
    void setQueryGroup(int group);

protected:
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;
    // Subclasses call this whenever their local shape changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;

    void leaveWorld();

    mutable WorldShape placed_;
    // The local center turned and scaled by the object's own pose: while only the object's local
    // position moves, the placed shape keeps all but its center, which is this moved and placed.
    mutable Vec3 placedTurn_;
    mutable uint64_t placedAt_ = 0; // pose-clock tick the shape was placed at
    mutable bool placedValid_ = false;

    PhysicsWorld* world_ = nullptr;
    // Fresh for every registration, so a collider switched off and on meets old partners anew.
    uint64_t contactId_ = 0;
    size_t worldIndex_ = 0;
    int queryGroup_ = 0;
    size_t groupIndex_ = 0;
};

} // namespace lf
