#pragma once

#include "engine/core/Component.hpp"

namespace lf {

class Button;
class InGameUIManager;
class TutorialManager;

// The tap boost: a tap on the boost button holds the global speed at 2 until 0.2 s of game time
// after the last tap. Every press of the screen leaves a touch image. Scene singleton.
class SpeedController : public Component {
public:
    static SpeedController* instance;

    float globalSpeed = 1;
    float maxSpeed = 1.1f;
    Button* clickButton = nullptr;

    bool clicking() const { return isClicking; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void OnButtonClick();
    Sequence StopClickingAfterDelay();

    InGameUIManager* inGameUIManager = nullptr;
    TutorialManager* tutorialManager = nullptr;
    bool isClicking = false;
    SequenceHandle stopClickingCoroutine;
};

} // namespace lf
