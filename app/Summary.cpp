#include "app/Summary.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/PrefKeys.hpp"

namespace lf {

namespace {

const char* stateName(GameState s) {
    switch (s) {
    case GameState::HomeScreen:
        return "HomeScreen";
    case GameState::Running:
        return "Running";
    case GameState::LevelComplete:
        return "LevelComplete";
    case GameState::GameOver:
        return "GameOver";
    }
    return "?";
}

} // namespace

std::string Summary::json(Engine& engine) {
    nlohmann::ordered_json j;
    j["scene"] = engine.activeSceneIndex();
    j["stage"] = engine.prefs().getInt(PrefKeys::stageNumber);
    if (GameManager* gm = GameManager::instance) {
        j["gameState"] = stateName(gm->gameState);
    }
    j["gameSeconds"] = std::round(engine.time().time * 1000.0) / 1000.0;
    return j.dump();
}

std::string Summary::progressLine(Engine& engine) {
    std::string line = "[" + std::to_string(static_cast<long>(std::lround(engine.time().time))) +
                       " s] scene " + std::to_string(engine.activeSceneIndex()) + ", stage " +
                       std::to_string(engine.prefs().getInt(PrefKeys::stageNumber));
    if (GameManager* gm = GameManager::instance) {
        line += std::string(", ") + stateName(gm->gameState);
    }
    return line;
}

} // namespace lf
