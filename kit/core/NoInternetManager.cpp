/*
 * Only keeps the root's reference to this manager current as it comes and goes.
 */
#include "kit/core/NoInternetManager.hpp"

#include "kit/core/BKManager.hpp"

namespace lf {

void NoInternetManager::onCreate() {
    registerIn(&BKManager::noInternetManager);
}

void NoInternetManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::noInternetManager);
}

} // namespace lf
