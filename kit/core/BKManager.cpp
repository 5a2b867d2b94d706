/*
 * Holds the kit's single root and turns game-session calls into analytics events and stored
 * counters. Creation claims the static instance and settles the configuration; the start step then
 * counts the launch, once the managers have had their chance to register. A session opens and
 * closes through one flag, and the level given at the start is the one used for milestones at the
 * end.
 */
#include "kit/core/BKManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Log.hpp"
#include "kit/analytics/AnalyticsManager.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/MmpManager.hpp"

namespace lf {

BKManager* BKManager::instance = nullptr;

// The override is reached through instance, so it counts only once the root has claimed that
// pointer; until then the build macro decides.
bool BKManager::IsTestBuild() {
    if (instance && instance->testBuildOverride) {
        return *instance->testBuildOverride;
    }
#ifdef LF_KIT_TEST_BUILD
    return true;
#else
    return false;
#endif
}

void BKManager::onCreate() {
    // A second copy leaves before touching the shared pointers, and onDestroy clears them only for
    // the copy that owns them.
    if (instance && instance != this) {
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    bkManager_ = this;
    engine().dontDestroyOnLoad(gameObject());
    if (!bkConfig) {
        bkConfig = std::make_shared<BKConfig>();
    }
    // Must follow the instance assignment above, or a testBuildOverride would be missed. Outside
    // test builds the shared configuration object itself is changed, so every holder of it sees
    // the logs off.
    if (!IsTestBuild()) {
        bkConfig->activeLogs = BKLogCategories::None;
        bkConfig->ABDebugLog = false;
    }
    engine().log().info("[Toolbelt] BKManager : Initialize !");
}

void BKManager::onStart() {
    if (!dataManager) {
        return;
    }
    // Raised before the check below, so the twentieth launch reads 20. The event waits for
    // OnMmpsInit because the backends are not initialised before that, and the listener looks the
    // root up again instead of keeping a pointer.
    dataManager->IncrementPlayerLaunchCount();
    if (GetPlayerLaunchCount() == 20 && mmpManager) {
        mmpManager->OnMmpsInit.addListener([] {
            if (instance && instance->mmpManager) {
                instance->mmpManager->SendEvent("20_game_launch");
            }
        });
    }
}

void BKManager::onDestroy() {
    BaseManager::onDestroy();
    if (instance == this) {
        instance = nullptr;
        bkManager_ = nullptr;
    }
}

void BKManager::OnGameStarted(int32_t level) {
    if (hasGameStarted_) {
        return;
    }
    // Set before the calls out, so a nested start is ignored.
    hasGameStarted_ = true;
    if (analyticsManager) {
        analyticsManager->OnGameStarted(level);
    }
    if (dataManager) {
        dataManager->IncrementPlayerGameCount();
    }
    currentLevel_ = level;
}

void BKManager::OnGameFinished(bool levelComplete, float score) {
    if (!hasGameStarted_) {
        return;
    }
    hasGameStarted_ = false;
    ++gamesFinished_;
    if (analyticsManager) {
        analyticsManager->OnGameFinished(levelComplete, score);
    }
    if (dataManager) {
        dataManager->IncrementLevelPlayed(currentLevel_, levelComplete);
    }
}

int32_t BKManager::GetPlayerLaunchCount() const {
    // Without a data manager this is 0, so IsFirstTimeAppLaunched is then false.
    return dataManager ? dataManager->GetPlayerLaunchCount() : 0;
}

} // namespace lf
