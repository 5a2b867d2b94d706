#pragma once

#include "content/ui/UiFactory.hpp"

namespace lf {

class Engine;
class Transform;
class Battlefield;
struct StageLook;
class GameManager;
class Button;
class Text;
class GameObject;

// The in-run interface of a stage: coins, the stage bar, the boost button, the three upgrade
// buttons with prices and badges, the tutorial's panels, the touch image and the next-stage panel.
class RunInterface {
public:
    RunInterface(Engine& engine, Battlefield& field, const StageLook& look, GameManager& game);
    // page: the battle tab's page; canvas: the whole screen (for overlays).
    void build(Transform& page, Transform& canvas, Text& coinCounter);

private:
    Button& upgradeButton(Transform& parent, const char* name, const char* title, float x, Text*& levelLabel,
                          Text*& priceLabel, GameObject*& footer, GameObject*& maxBadge);
    void buildTutorial(Transform& page);
    void buildNextStagePanel(Transform& canvas);

    Engine& engine_;
    Battlefield& field_;
    const StageLook& look_;
    GameManager& game_;
    UiFactory ui_;
    Button* boost_ = nullptr;
    Button* enemyButton_ = nullptr;
};

} // namespace lf
