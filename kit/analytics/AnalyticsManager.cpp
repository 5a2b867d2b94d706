#include "kit/analytics/AnalyticsManager.hpp"

#include "kit/core/BKManager.hpp"

namespace lf {

void AnalyticsManager::onCreate() {
    registerIn(&BKManager::analyticsManager);
}

void AnalyticsManager::onDestroy() {
    BaseManager::onDestroy();
    unregisterFrom(&BKManager::analyticsManager);
}

} // namespace lf
