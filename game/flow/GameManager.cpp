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
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/rank/RankLadder.hpp"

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
    if (instance == this) {
        instance = nullptr;
    }
}

void GameManager::onStart() {
    uiManager = UIManager::instance;
    soundManager = SoundManager::instance;
    engine().time().targetFrameRate = 120;
    gameState = GameState::Running;
    InitializePlayerPrefs();
    engine().haptics().setEnabled(engine().prefs().getInt(PrefKeys::vibration) != 0);
    uiManager->UpdateSettingButtonAtStart();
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
    if (gameState != GameState::Running) {
        return;
    }
    updatePlayerRank = RankLadder::drawWinChange(engine().random());
    gameState = GameState::LevelComplete;
    engine().log().info("Level Complete....");
    uiManager->StartLevelCompleteUIFlow();
    soundManager->PlaySoundEffect(soundManager->levelCompleteSound, 1.0f);
}

void GameManager::GameOver() {
    if (gameState != GameState::Running) {
        return;
    }
    updatePlayerRank = RankLadder::drawLossChange(engine().random());
    gameState = GameState::GameOver;
    engine().log().info("Gameover....");
    uiManager->StartGameoverUIFlow();
    soundManager->PlaySoundEffect(soundManager->gameoverSound, 0.5f);
}

void GameManager::Restart() {
    startSequence(RestartSequence());
}

Sequence GameManager::RestartSequence() {
    if (uiManager && uiManager->TransitionAnim) {
        uiManager->TransitionAnim->play("Out");
    }
    co_await waitSeconds(0.5);
    OnLowMemory();
    engine().loadScene(0);
}

void GameManager::IncrementLevel() {
    PrefsStore& prefs = engine().prefs();
    prefs.setInt(PrefKeys::sceneNumber, prefs.getInt(PrefKeys::sceneNumber) + 1);
    prefs.setInt(PrefKeys::stageNumber, prefs.getInt(PrefKeys::stageNumber) + 1);
    prefs.setInt(PrefKeys::ResetData, 1);
    // The cleared stage and the move on are one step: the new numbers are on the disk before the
    // next scene writes the fresh run file.
    engine().saveNow();
}

int32_t GameManager::flipped(const char* key) const {
    return engine().prefs().getInt(key) == 0 ? 1 : 0;
}

void GameManager::ToggleSound() {
    int32_t value = flipped(PrefKeys::sound);
    engine().prefs().setInt(PrefKeys::sound, value);
    soundManager->SetSoundVolume(value);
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
