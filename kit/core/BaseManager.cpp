/*
 * Tracks app quitting so that OnDestroyNotQuitting runs only for destruction during play.
 */
#include "kit/core/BaseManager.hpp"

namespace lf {

BKManager* BaseManager::bkManager_ = nullptr;

void BaseManager::onAppQuit() {
    isQuitting = true;
}

void BaseManager::onDestroy() {
    if (!isQuitting) {
        OnDestroyNotQuitting();
    }
}

} // namespace lf
