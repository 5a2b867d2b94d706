#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentData.hpp"
#include "content/scenes/RankScreens.hpp"
#include "content/ui/UiFactory.hpp"
#include "engine/platform/Random.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/StageRun.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/rank/PlayerRankInfo.hpp"
#include "game/rank/RankUIManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf::test {

// One row of a rank list as the player reads it, top to bottom.
struct RowView {
    float height = 0;
    std::string label; // "#rank", "You #rank", "gift" (unclaimed) or "claimed"
};

inline std::vector<RowView> listing(const RankUIManager& rank) {
    std::vector<RowView> out;
    for (const RectTransform* row : rank.rows()) {
        const GameObject& o = row->gameObject();
        std::string label;
        if (auto* info = o.getComponent<PlayerRankInfo>()) {
            label = "#" + std::to_string(info->Rank);
        } else {
            label = o.compareTag("Gift") ? "gift" : "claimed";
        }
        out.push_back({row->anchoredPosition.y, label});
    }
    if (rank.playerInfoPanel) {
        auto* info = rank.playerInfoPanel->getComponent<PlayerRankInfo>();
        auto* rt = rank.playerInfoPanel->getComponent<RectTransform>();
        out.push_back({rt->anchoredPosition.y, "You #" + std::to_string(info->Rank)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const RowView& a, const RowView& b) { return a.height > b.height; });
    return out;
}

inline std::string describe(const std::vector<RowView>& rows) {
    std::string s;
    for (const RowView& r : rows) {
        s += std::to_string(static_cast<int>(std::lround(r.height))) + " " + r.label + "\n";
    }
    return s;
}

// A bare stage scene: the game flow's managers and its run, a canvas with the two end panels and the rank and
// versus screens built into it exactly as a stage builds them.
class RankSceneFixture : public EngineFixture {
protected:
    RankSceneFixture() {
        engine->addScene("Stage", [this](Engine& e) { buildStage(e); });
    }

    void buildStage(Engine& e) {
        ++builds;
        auto& manager = e.createObject("GameManager").addComponent<GameManager>();
        auto& menus = e.createObject("UIManager").addComponent<UIManager>();
        e.createObject("SoundManager").addComponent<SoundManager>();
        e.createObject("StageRun").addComponent<StageRun>();
        UiFactory ui(e);
        Transform& canvas = ui.canvas("Canvas", 0).transform();
        GameObject& page = e.createObject("BattlePage", &canvas);
        page.addComponent<RectTransform>().stretch(0, 150, 0, 100);
        menus.levelCompletePanel = &ui.fullPanel(canvas, "LevelCompletePanel", Color{0, 0, 0, 0});
        menus.gameOverPanel = &ui.fullPanel(canvas, "GameOverPanel", Color{0, 0, 0, 0});
        menus.levelCompletePanel->gameObject().setActive(false);
        menus.gameOverPanel->gameObject().setActive(false);
        built = RankScreens::build(e, canvas, page.transform(), menus, manager, look);
    }

    // Loads the stage and runs its first frame (every scene start).
    void start() {
        engine->loadScene(0);
        engine->frameHeadless();
    }

    GameManager& game() { return *GameManager::instance; }

    // Ends the run with the given rank change and runs the frame in which the rank screen starts.
    RankUIManager& endRun(int change) {
        engine->random().forceInts({change});
        if (change < 0) {
            game().GameOver();
        } else {
            game().LevelComplete();
        }
        engine->frameHeadless();
        return change < 0 ? *built.gameOverRank : *built.levelCompleteRank;
    }

    // Frames until the rank change (with its gift) is over; false when it never ends.
    bool runUntilSettled(RankUIManager& rank, double maxSeconds = 40) {
        double end = engine->time().time + maxSeconds;
        while (rank.busy() && engine->time().time < end) {
            engine->frameHeadless();
        }
        return !rank.busy();
    }

    StageLook look;
    RankScreens::Built built;
    int builds = 0;
};

} // namespace lf::test
