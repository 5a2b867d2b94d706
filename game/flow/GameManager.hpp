#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "game/flow/GameState.hpp"
#include "game/flow/StageRun.hpp"

namespace lf {

class UIManager;
class SoundManager;

// The stage scene's game flow: the game state, the end of a run (asked of the scene's StageRun,
// which commits it; the state, the log and the end panel follow the run's event), the restart
// through the transition, the next stage's numbers and the three settings switches.
// Scene singleton: one per stage scene, ended by the scene load that follows a restart.
class GameManager : public Component {
public:
    static GameManager* instance;

    GameState gameState = GameState::HomeScreen;
    // The coin flight's tally, shown on the menu and never saved. Kept apart from the run's
    // spendable coins (StageEconomy) on purpose: gift coins fly here, hits pay the economy.
    int32_t coinCount = 0;
    int32_t updatePlayerRank = 0; // rank change of the run that just ended
    UIManager* uiManager = nullptr;
    SoundManager* soundManager = nullptr;

    // Ends the run as won or lost; only while the game is Running.
    void LevelComplete();
    void GameOver();
    // Plays the transition, frees memory and loads the boot scene.
    void Restart();
    // Raises the stored scene and stage numbers and asks for fresh run data; loads nothing.
    void IncrementLevel();
    void StartTheGame() { gameState = GameState::Running; }
    void ToggleSound();
    void ToggleVibration();
    void ToggleMusic();
    void AddCoin(int32_t count);
    void OnLowMemory();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void InitializePlayerPrefs();
    void heard(const StageRun::Event& event);
    int32_t flipped(const char* key) const;
    Sequence RestartSequence();
};

} // namespace lf
