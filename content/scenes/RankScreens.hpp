#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace lf {

class Engine;
class Transform;
class GameObject;
class Button;
class UIManager;
class GameManager;
class RankUIManager;
class RandomOpponent;
class SetOpponentInfo;
struct StageLook;

// The rank rows' colours, shared by the rank screen and the RANK page.
struct RankPalette {
    static constexpr Color board{0.08f, 0.1f, 0.17f, 0.95f};
    static constexpr Color rivalRow{0.2f, 0.24f, 0.36f, 1};
    static constexpr Color giftRow{0.55f, 0.3f, 0.78f, 1};
    static constexpr Color claimedRow{0.3f, 0.32f, 0.38f, 1};
    static constexpr Color faint{1, 1, 1, 0.7f};
};

// Builds the rank and versus screens of a stage scene: the versus panel over the whole screen,
// the opponent banner on the battle page, and a rank screen inside each end panel with its rows,
// gift pop-up and next-match button. Call it after the end panels exist and before the transition
// curtain, so the versus panel lies above everything but the curtain.
class RankScreens {
public:
    // What the scene may want to reach after the build.
    struct Built {
        RandomOpponent* versus = nullptr;
        GameObject* versusPanel = nullptr;
        SetOpponentInfo* banner = nullptr;
        RankUIManager* levelCompleteRank = nullptr;
        Button* levelCompleteNextMatch = nullptr; // restarts into the stage the win moved on to
        RankUIManager* gameOverRank = nullptr;
        Button* gameOverNextMatch = nullptr; // restarts the same stage
    };

    static Built build(Engine& engine, Transform& canvas, Transform& battlePage, UIManager& menus,
                       GameManager& game, const StageLook& look);

    static SetOpponentInfo& buildBanner(Engine& engine, Transform& parent, const StageLook& look);
    static RandomOpponent& buildVersus(Engine& engine, Transform& canvas, const StageLook& look);
    // The gift box of the gift rows, `size` units wide.
    static void buildGiftBox(Engine& engine, Transform& parent, Vec2 position, float size);
    // A rank screen filling `panel`; its next-match button runs nextMatch once and then stays inert.
    static RankUIManager& buildRankScreen(Engine& engine, Transform& panel, const StageLook& look,
                                          std::function<void()> nextMatch);
};

} // namespace lf
