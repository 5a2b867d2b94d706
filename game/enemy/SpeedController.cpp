/*
 * Turns taps into a two-value global speed: each click sets a flag and restarts the timer that
 * clears it, and the frame update reads the flag to raise or lower the speed.
 */
#include "game/enemy/SpeedController.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/ui/InGameUIManager.hpp"

namespace lf {

SpeedController* SpeedController::instance = nullptr;

void SpeedController::onCreate() {
    instance = this;
}

void SpeedController::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SpeedController::onStart() {
    if (clickButton) {
        clickButton->onClick.addListener([this] { OnButtonClick(); });
    }
    inGameUIManager = InGameUIManager::instance;
    tutorialManager = TutorialManager::Instance;
    if (tutorialManager && !tutorialManager->IsTutorialShown() && clickButton) {
        TutorialManager* tutorial = tutorialManager;
        clickButton->onClick.addListener([tutorial] { tutorial->EndTutorials(); });
    }
}

void SpeedController::onFrame() {
    Input& input = engine().input();
    if (input.pointerPressedThisFrame() && inGameUIManager) {
        inGameUIManager->InstantiateImageAtTouch_Animation(input.pointerPosition());
    }
    // With the default maxSpeed of 1.1, a speed of 1 jumps straight to 2; later frames find 2
    // above the limit and leave it there until the flag clears.
    if (isClicking) {
        if (globalSpeed < maxSpeed) {
            globalSpeed = 2;
        }
    } else if (globalSpeed > 1) {
        globalSpeed = 1;
    }
}

void SpeedController::OnButtonClick() {
    isClicking = true;
    engine().haptics().lightTap();
    // Ending the earlier wait keeps it from clearing the flag too soon: taps at 0 and 0.15 s hold
    // the boost until 0.35 s.
    stopClickingCoroutine.stop();
    stopClickingCoroutine = startSequence(StopClickingAfterDelay());
}

Sequence SpeedController::StopClickingAfterDelay() {
    co_await waitSeconds(0.2);
    isClicking = false;
}

} // namespace lf
