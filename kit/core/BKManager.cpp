#include "kit/core/BKManager.hpp"

#include "engine/core/Engine.hpp"

namespace lf {

BKManager* BKManager::instance = nullptr;

BKManager& BKManager::createRoot(Engine& engine) {
    return engine.createObject("BKManager").addComponent<BKManager>();
}

void BKManager::onCreate() {
    // A second root (a scene that carries one too) gives way to the first at once.
    if (instance && instance != this) {
        engine().destroyImmediate(gameObject());
        return;
    }
    instance = this;
    engine().dontDestroyOnLoad(gameObject());
}

void BKManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void BKManager::OnGameStarted(int32_t level) {
    if (hasGameStarted_) {
        return;
    }
    hasGameStarted_ = true;
    ++gamesStarted_;
    currentLevel_ = level;
}

void BKManager::OnGameFinished(bool, float) {
    if (!hasGameStarted_) {
        return;
    }
    hasGameStarted_ = false;
    ++gamesFinished_;
}

} // namespace lf
