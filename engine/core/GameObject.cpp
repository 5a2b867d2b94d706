/*
 * Applies changes to one object's active flag, parent state and components, then passes the
 * consequences to the engine, which does the renaming, registering, refreshing and destroying.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/TemplatePool.hpp"

namespace lf {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this, engine.poseClock()) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.activeSelf_ || o.destroyed_) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Read before the flag changes, since the old answer can't be recovered afterwards. Under a
    // switched-off parent it is false both before and after, so no refresh follows.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    hierarchyActivityChanged(wasActive);
}

void GameObject::destroy() {
    // A pooled copy already marked destroyed skips the pool and goes to the engine.
    if (pool_ && !destroyed_) {
        pool_->giveBack(*this);
        return;
    }
    engine_.destroy(*this);
}

void GameObject::setName(std::string name) {
    engine_.renameObject(*this, std::move(name));
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner, transform and engine are set before registration, so the engine receives a component
    // that can already reach its object.
    c.owner_ = this;
    c.transform_ = &transform_;
    c.engine_ = &engine_;
    components_.push_back(std::move(component));
    // Earlier finds stay first; only the types that were missing may now be found.
    std::erase_if(lookups_, [](const Lookup& l) { return !l.found; });
    engine_.registerComponent(c);
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
    if (activeInHierarchy() != wasActive) {
        refreshSubtree();
    }
}

void GameObject::refreshSubtree() {
    engine_.refreshSubtree(*this);
}

} // namespace lf
