/*
 * Plays a sound for each click of the button on its object. The listener added at scene start
 * leads to OnButtonClick, and ClickMyButton fires the same event from code, so it is heard as
 * well.
 */
#include "game/presentation/ButtonClickSound.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/SoundManager.hpp"

namespace lf {

void ButtonClickSound::onStart() {
    if (GameManager::instance) {
        soundManager = GameManager::instance->soundManager;
    }
    myButton = gameObject().getComponent<Button>();
    if (myButton) {
        myButton->onClick.addListener([this] { OnButtonClick("button clicked"); });
    }
}

// The message is ignored; it does not affect the sound.
void ButtonClickSound::OnButtonClick(const std::string&) {
    // Scene starts are unordered: the game manager may not have taken its sound manager yet.
    if (!soundManager && GameManager::instance) {
        soundManager = GameManager::instance->soundManager;
    }
    // With no sound manager even now, the click just stays silent.
    if (soundManager) {
        soundManager->PlaySoundEffect(soundManager->buttonClickSound, 0.8f);
    }
}

void ButtonClickSound::ClickMyButton() {
    if (myButton) {
        myButton->onClick.invoke();
    }
}

} // namespace lf
