#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/RankScreens.hpp"
#include "content/ui/UiFactory.hpp"

namespace lf {

class Engine;
class ContentData;
struct SoundBank;
struct StageLook;
class GameManager;
class UIManager;
class SoundManager;
class Transform;
class Text;

// Builds one stage scene: its managers, its interface and its sound, wired together.
class StageScene {
public:
    StageScene(Engine& engine, const ContentData& data, const SoundBank& sounds, int stageIndex);
    void build();

private:
    void buildManagers();
    void buildSound();
    void buildTopBar(Transform& canvas);
    void buildBottomMenu(Transform& canvas);
    void buildSettingsPanel(Transform& canvas);
    // The HEROES and RANK pages' content, once the rank screens exist.
    void buildSidePages(const RankScreens::Built& rank);
    void buildEndPanels(Transform& canvas);
    void buildGiftCounter();
    void buildTransition(Transform& canvas);
    // Backdrops, pulses, pop-ins and the reward coins' flight.
    void decorate(const RankScreens::Built& rank);
    // The menu music while a menu page or screen is up, the in-game music while the stage is played.
    void buildMusicDirector(const RankScreens::Built& rank);

    Text* runCoins_ = nullptr;
    Transform* battlePage_ = nullptr;
    std::vector<std::pair<std::string, Transform*>> sidePages_; // by tab name
    Engine& engine_;
    const ContentData& data_;
    const SoundBank& sounds_;
    int stage_;
    const StageLook& look_;
    UiFactory ui_;
    GameManager* game_ = nullptr;
    UIManager* menus_ = nullptr;
    SoundManager* sound_ = nullptr;
};

} // namespace lf
