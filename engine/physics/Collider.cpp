#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace lf {

Collider::~Collider() {
    leaveWorld();
}

const std::string& Collider::tag() const {
    return gameObject().tag();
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
