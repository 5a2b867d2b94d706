/*
 * Creates copies ahead of time and serves requests from them. Both the initial fill and later
 * growth go through addCopy. Whether a copy is free is read from its active state alone, so there
 * is no separate list to keep in step.
 */
#include "game/pooling/PoolManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

void PoolManager::onStart() {
    if (!objectToPool) {
        // Nothing to copy: the first request reports it.
        return;
    }
    for (int32_t i = 0; i < poolSize; ++i) {
        addCopy();
    }
}

GameObject& PoolManager::addCopy() {
    GameObject& copy = engine().instantiate(objectToPool, &transform());
    copy.setActive(false);
    pooledObjects.emplace_back(&copy);
    return copy;
}

GameObject* PoolManager::GetPooledObject() {
    // Scene content may destroy a copy it was handed; such entries are dropped, not reused.
    std::erase_if(pooledObjects, [](const Weak<GameObject>& o) { return !o; });
    for (const Weak<GameObject>& entry : pooledObjects) {
        // Nothing marks the copy as taken: until the caller switches it on, the next request
        // returns the same one.
        if (!entry->activeInHierarchy()) {
            return entry.get();
        }
    }
    if (!objectToPool) {
        engine().log().error("Object to pool is not set in Pool Manager");
        return nullptr;
    }
    return &addCopy();
}

void PoolManager::ReturnPooledObject(GameObject* object) {
    if (object) {
        object->setActive(false);
    }
}

int PoolManager::pooledCount() const {
    // Destroyed copies stay listed until the next request, so the list's size could be too high.
    return static_cast<int>(std::count_if(pooledObjects.begin(), pooledObjects.end(),
                                          [](const Weak<GameObject>& o) { return static_cast<bool>(o); }));
}

} // namespace lf
