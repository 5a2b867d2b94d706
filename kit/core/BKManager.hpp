#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"

namespace lf {
class Engine;
}

namespace lf {

// Root of the publisher kit: created before the first scene from its template, kept across scene
// loads, and the game's one entry point into the kit (the game-session hooks).
class BKManager : public Component {
public:
    static BKManager* instance;

    // The kit's start-up hook: makes the root before the first scene loads.
    static BKManager& createRoot(Engine& engine);

    // Opens a game session at this level; ignored while one is open.
    void OnGameStarted(int32_t level);
    // Closes the open session; ignored when none is open.
    void OnGameFinished(bool levelComplete, float score);
    bool HasGameStarted() const { return hasGameStarted_; }
    int32_t currentLevel() const { return currentLevel_; }
    // Sessions opened and closed since the app started.
    int32_t gamesStarted() const { return gamesStarted_; }
    int32_t gamesFinished() const { return gamesFinished_; }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    bool hasGameStarted_ = false;
    int32_t currentLevel_ = 0;
    int32_t gamesStarted_ = 0;
    int32_t gamesFinished_ = 0;
};

} // namespace lf
