#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kit/core/BKConfig.hpp"
#include "kit/core/BaseManager.hpp"

namespace lf {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class SocialManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class RequestManager;
class SettingManager;
class BKDataManager;

// Root of the publisher kit: made once from its template before the first scene, kept across scene
// loads, holding a reference to each kit manager (filled by the manager itself when created) and
// the game's one entry point into the kit, the game-session hooks. A second copy destroys itself
// at once. Must be the first component of the template, so it is created before the managers.
class BKManager : public BaseManager {
public:
    static BKManager* instance;

    // Set on the template; a default configuration when left empty.
    std::shared_ptr<BKConfig> bkConfig;
    // Set on the template by tests that play a build of the other kind.
    std::optional<bool> testBuildOverride;

    ABTestingManager* abTestingManager = nullptr;
    AdsManager* adsManager = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    SocialManager* socialManager = nullptr;
    GdprManager* gdprManager = nullptr;
    I18nManager* i18nManager = nullptr;
    MmpManager* mmpManager = nullptr;
    NoInternetManager* noInternetManager = nullptr;
    RequestManager* requestManager = nullptr;
    SettingManager* settingManager = nullptr;
    BKDataManager* dataManager = nullptr;

    // Debug builds and builds configured with LF_TEST_BUILD; not the release build.
    static bool IsTestBuild();

    // Opens a game session at this level; ignored while one is open.
    void OnGameStarted(int32_t level);
    // Closes the open session; ignored when none is open.
    void OnGameFinished(bool levelComplete, float score);
    bool HasGameStarted() const { return hasGameStarted_; }
    int32_t currentLevel() const { return currentLevel_; }
    // Sessions closed since the app started.
    int32_t gamesFinished() const { return gamesFinished_; }

    int32_t GetPlayerLaunchCount() const;
    bool IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

    BKConfig& config() { return *bkConfig; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    bool hasGameStarted_ = false;
    int32_t currentLevel_ = 0;
    int32_t gamesFinished_ = 0;
};

template <class T> void BaseManager::registerIn(T* BKManager::*slot) {
    if (bkManager_) {
        bkManager_->*slot = static_cast<T*>(this);
    }
}

template <class T> void BaseManager::unregisterFrom(T* BKManager::*slot) {
    if (bkManager_ && bkManager_->*slot == static_cast<T*>(this)) {
        bkManager_->*slot = nullptr;
    }
}

} // namespace lf
