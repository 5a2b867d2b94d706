/*
 * Publishes the scene's component through a static pointer and looks pools up by index.
 */
#include "game/pooling/AllPoolManagers.hpp"

namespace lf {

AllPoolManagers* AllPoolManagers::instance = nullptr;

void AllPoolManagers::onCreate() {
    instance = this;
}

void AllPoolManagers::onDestroy() {
    // A newer instance may already have taken the pointer, and it must keep it.
    if (instance == this) {
        instance = nullptr;
    }
}

PoolManager* AllPoolManagers::GetPoolManager(int32_t poolNum) const {
    if (poolNum < 0 || static_cast<size_t>(poolNum) >= poolManagers.size()) {
        return nullptr;
    }
    return poolManagers[static_cast<size_t>(poolNum)];
}

} // namespace lf
