/*
 * Hands out copies of one template, reusing idle ones before the engine builds another. take()
 * asks takeIdle for a copy and either revives it or instantiates and adopts a new one; giveBack
 * retires a copy and puts it on the idle list. Both lists hold weak references, so a copy
 * destroyed elsewhere simply reads as absent.
 */
#include "engine/core/TemplatePool.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace lf {

TemplatePool::TemplatePool(Engine& engine, Template tmpl) : engine_(engine), template_(std::move(tmpl)) {}

TemplatePool::~TemplatePool() {
    // Copies that outlive the pool are destroyed like any object from then on.
    for (const Weak<GameObject>& copy : made_) {
        if (copy) {
            copy->pool_ = nullptr;
            copy->pooledIdle_ = false;
        }
    }
}

GameObject* TemplatePool::takeIdle(Transform* parent) {
    while (!idle_.empty()) {
        GameObject* copy = idle_.back().get();
        idle_.pop_back();
        // Destroyed meanwhile (with its parent, say): gone from the pool.
        if (!copy) {
            continue;
        }
        copy->pooledIdle_ = false;
        if (copy->transform().parent() != parent) {
            // false keeps the local values as they are; reset and the caller's pose settle them
            // afterwards.
            copy->transform().setParent(parent, false);
        }
        copy->transform().setAsLastSibling();
        if (template_.reset) {
            template_.reset(*copy);
        }
        return copy;
    }
    return nullptr;
}

GameObject& TemplatePool::take(Vec3 position, Quat rotation, Transform* parent) {
    GameObject* copy = takeIdle(parent);
    if (!copy) {
        return adopt(engine_.instantiate(template_, position, rotation, parent));
    }
    // The pose is set after takeIdle has run the template's reset, which could otherwise overwrite
    // it, and before the copy is revived.
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotation);
    engine_.revive(*copy);
    return *copy;
}

GameObject& TemplatePool::take(Transform* parent) {
    GameObject* copy = takeIdle(parent);
    if (!copy) {
        return adopt(engine_.instantiate(template_, parent));
    }
    engine_.revive(*copy);
    return *copy;
}

GameObject& TemplatePool::adopt(GameObject& copy) {
    copy.pool_ = this;
    // Only the dead entries go, so the list stays as long as the copies alive at once.
    std::erase_if(made_, [](const Weak<GameObject>& o) { return !o; });
    made_.emplace_back(&copy);
    return copy;
}

void TemplatePool::giveBack(GameObject& copy) {
    // Copies of another pool, copies already idle and destroyed ones are ignored; a second entry
    // in idle_ would hand one object to two users.
    if (copy.pool_ != this || copy.pooledIdle_ || copy.isDestroyed()) {
        return;
    }
    copy.pooledIdle_ = true;
    engine_.retire(copy);
    idle_.emplace_back(&copy);
}

// Counts living entries only, since dead ones stay in idle_ until takeIdle meets them.
size_t TemplatePool::idleCount() const {
    return static_cast<size_t>(std::count_if(idle_.begin(), idle_.end(),
                                             [](const Weak<GameObject>& o) { return static_cast<bool>(o); }));
}

} // namespace lf
