/*
 * Steps through the tutorial panels with an index that moves from 0 to 1 to 2. Each step method
 * acts only at the index it expects, so repeated or early calls change nothing. The index is read
 * from the preferences at start and written back when the last step ends.
 */
#include "game/flow/TutorialManager.hpp"

#include <cstdint>

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/StoredValueRepair.hpp"

namespace lf {

TutorialManager* TutorialManager::Instance = nullptr;
Weak<TutorialManager> TutorialManager::existing_;

void TutorialManager::onCreate() {
    // A second manager removes its whole game object and leaves Instance pointing at the first.
    if (existing_ && existing_.get() != this) {
        gameObject().destroy();
        return;
    }
    Instance = this;
    existing_ = this;
}

void TutorialManager::onDestroy() {
    // A duplicate being destroyed must not clear the surviving manager's pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TutorialManager::onStart() {
    int32_t stored = engine().prefs().getInt(TutorialKey, 0);
    currentTutorialIndex =
        StoredValueRepair::clamp(engine().log(), "The preference store", TutorialKey, stored, 0, INT32_MAX);
    if (currentTutorialIndex != stored) {
        engine().prefs().setInt(TutorialKey, currentTutorialIndex);
    }
    if (!IsTutorialShown()) {
        ShowTutorial1();
    }
}

bool TutorialManager::IsTutorialShown() const {
    // With two panels, index 2 counts as done; with no panels, index 0 already does.
    return currentTutorialIndex >= static_cast<int32_t>(tutorialPanels.size());
}

void TutorialManager::ShowTutorial1() {
    if (currentTutorialIndex != 0) {
        return;
    }
    HideAllTutorials();
    if (!tutorialPanels.empty() && tutorialPanels[0]) {
        tutorialPanels[0]->setActive(true);
    }
}

void TutorialManager::ShowTutorial2() {
    if (currentTutorialIndex != 0) {
        return;
    }
    // Moved in memory only, so quitting during the second panel starts again from the first.
    currentTutorialIndex = 1;
    HideAllTutorials();
    if (tutorialPanels.size() > 1 && tutorialPanels[1]) {
        tutorialPanels[1]->setActive(true);
    }
}

void TutorialManager::EndTutorials() {
    if (currentTutorialIndex != 1) {
        return;
    }
    HideAllTutorials();
    currentTutorialIndex = 2;
    PrefsStore& prefs = engine().prefs();
    prefs.setInt(TutorialKey, 2);
    // Flushed at once so that a kill right afterwards does not bring the tutorial back.
    prefs.flush();
}

void TutorialManager::HideAllTutorials() {
    for (GameObject* panel : tutorialPanels) {
        if (panel) {
            panel->setActive(false);
        }
    }
}

} // namespace lf
