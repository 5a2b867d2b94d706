/*
 * Steers a stage from start to end and keeps the stored settings in step with sound, haptics and
 * UI. Start-up fills in absent preferences, applies vibration and subscribes to the StageRun. A
 * win or loss is a round trip: the request goes to the run, and the state and end panel change
 * only when its event comes back through heard().
 */
#include "game/flow/GameManager.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageRun.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"

namespace lf {

GameManager* GameManager::instance = nullptr;

void GameManager::onCreate() {
    instance = this;
    PrefsStore& prefs = engine().prefs();
    if (!prefs.hasKey(PrefKeys::volume)) {
        prefs.setInt(PrefKeys::volume, 1);
    }
}

void GameManager::onDestroy() {
    // Clears the pointer only if it is still this object, so a successor that has already
    // registered is kept.
    if (instance == this) {
        instance = nullptr;
    }
}

void GameManager::onStart() {
    uiManager = UIManager::instance;
    soundManager = SoundManager::instance;
    engine().time().targetFrameRate = 120;
    gameState = GameState::Running;
    // Has to come before the vibration read below, so that a first launch finds the stored default
    // of 1 and starts with haptics on.
    InitializePlayerPrefs();
    engine().haptics().setEnabled(engine().prefs().getInt(PrefKeys::vibration) != 0);
    uiManager->UpdateSettingButtonAtStart();
    if (StageRun::instance) {
        StageRun::instance->listen([this](const StageRun::Event& event) { heard(event); });
    }
}

void GameManager::InitializePlayerPrefs() {
    PrefsStore& prefs = engine().prefs();
    if (!prefs.hasKey(PrefKeys::coinCount)) {
        prefs.setInt(PrefKeys::coinCount, 0);
    }
    if (!prefs.hasKey(PrefKeys::vibration)) {
        prefs.setInt(PrefKeys::vibration, 1);
    }
}

void GameManager::LevelComplete() {
    // The run's end is committed by the run; the state, the end panel and the log follow its event.
    if (gameState == GameState::Running && StageRun::instance) {
        StageRun::instance->Win();
    }
}

void GameManager::GameOver() {
    if (gameState == GameState::Running && StageRun::instance) {
        StageRun::instance->Lose();
    }
}

void GameManager::heard(const StageRun::Event& event) {
    using Kind = StageRun::Event::Kind;
    if (event.kind != Kind::Won && event.kind != Kind::Lost) {
        return;
    }
    bool won = event.kind == Kind::Won;
    // The rank change and the state are set before the end flow starts, so both already describe
    // the finished run when the UI takes over.
    updatePlayerRank = event.rankChange;
    gameState = won ? GameState::LevelComplete : GameState::GameOver;
    engine().log().info(won ? "Level Complete...." : "Gameover....");
    if (won) {
        uiManager->StartLevelCompleteUIFlow();
    } else {
        uiManager->StartGameoverUIFlow();
    }
}

void GameManager::Restart() {
    startSequence(RestartSequence());
}

Sequence GameManager::RestartSequence() {
    if (uiManager && uiManager->TransitionAnim) {
        uiManager->TransitionAnim->play("Out");
    }
    // The half second passes even when there is no transition to play. Memory is freed after it
    // and before the scene load.
    co_await waitSeconds(0.5);
    OnLowMemory();
    engine().loadScene(0);
}

void GameManager::IncrementLevel() {
    StageRun::advanceStage(engine().prefs());
    // The cleared stage and the move on are one step: the new numbers are on the disk before the
    // next scene writes the fresh run file.
    engine().saveNow();
}

// Gives the opposite of the stored switch without storing it: 0 becomes 1, and any other value
// becomes 0. The toggles save the result themselves, and sound and music also use it as the
// volume.
int32_t GameManager::flipped(const char* key) const {
    return engine().prefs().getInt(key) == 0 ? 1 : 0;
}

void GameManager::ToggleSound() {
    int32_t value = flipped(PrefKeys::sound);
    engine().prefs().setInt(PrefKeys::sound, value);
    soundManager->SetSoundVolume(value);
    // The second argument picks the switch to redraw: 0 for sound, 1 for vibration, 2 for music.
    uiManager->ToggleSetting(value == 1, 0);
}

void GameManager::ToggleVibration() {
    int32_t value = flipped(PrefKeys::vibration);
    engine().haptics().setEnabled(value == 1);
    engine().prefs().setInt(PrefKeys::vibration, value);
    uiManager->ToggleSetting(value == 1, 1);
}

void GameManager::ToggleMusic() {
    int32_t value = flipped(PrefKeys::music);
    engine().prefs().setInt(PrefKeys::music, value);
    soundManager->SetMusicVolume(value);
    uiManager->ToggleSetting(value == 1, 2);
}

void GameManager::AddCoin(int32_t count) {
    // Saturates like the run's coin counter instead of overflowing.
    int64_t sum = static_cast<int64_t>(coinCount) + count;
    coinCount = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (uiManager && uiManager->coinText) {
        uiManager->coinText->text = std::to_string(coinCount);
    }
}

void GameManager::OnLowMemory() {
    engine().device().collectGarbage();
    engine().device().unloadUnusedAssets();
    engine().log().info("Memory Cleared");
}

} // namespace lf
