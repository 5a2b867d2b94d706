/*
 * Reads the game's state through the engine and the game's global instances and renders it as
 * text. Each instance may be null, for instance before its scene has started, and its part is then
 * left out, so readers of the JSON must expect missing keys. Both forms share stateName, and json
 * adds the ad figures through addAds.
 */
#include "app/Summary.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/ab/ABTestingManager.hpp"
#include "kit/ads/AdsManager.hpp"
#include "kit/core/BKDataManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nManager.hpp"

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
    // Reached for a value that none of the cases names, so the caller still gets a printable
    // string.
    return "?";
}

// The ad and data managers are tested separately, so one can contribute its keys without the
// other.
void addAds(nlohmann::ordered_json& j) {
    BKManager* kit = BKManager::instance;
    if (!kit) {
        return;
    }
    if (AdsManager* ads = kit->adsManager) {
        j["bannerVisible"] = ads->IsBannerShown();
        j["interstitialReady"] = ads->IsInterstitialAdReady();
        j["rewardedReady"] = ads->IsRewardedAdReady();
    }
    if (BKDataManager* data = kit->dataManager) {
        j["interstitialsShown"] = data->GetInterstitialsNb();
        j["rewardedsShown"] = data->GetRewardedsNb();
    }
}

} // namespace

// The ordered JSON type prints keys in the order they are assigned here, so moving a block changes
// the output line.
std::string Summary::json(Engine& engine) {
    nlohmann::ordered_json j;
    PrefsStore& prefs = engine.prefs();
    j["scene"] = engine.activeSceneIndex();
    j["stage"] = prefs.getInt(PrefKeys::stageNumber);
    if (InGameUIManager* run = InGameUIManager::instance) {
        j["coins"] = run->int_CoinCount;
        // A missing label gives an empty string, so the key is there whenever the in-game UI is.
        j["coinLabel"] = run->txt_Coin ? run->txt_Coin->text : "";
        j["enemyLevel"] = run->int_CurrentEnemyLevel;
        j["attackLevel"] = run->int_CurrentUpgradeAllAttacksLevel;
        j["heroLevel"] = run->int_CurrentAddHeroesLevel;
        j["points"] = run->int_currentPoints;
        j["target"] = run->int_pointsToClearTheStage;
        j["progressLabel"] =
            run->txt_CurrentStageProgressSlider ? run->txt_CurrentStageProgressSlider->text : "";
    }
    // The live tutorial knows the current step; without one, the stored step is used.
    j["tutorialStep"] =
        TutorialManager::Instance ? TutorialManager::Instance->step() : prefs.getInt(PrefKeys::TutorialStep);
    if (GameManager* gm = GameManager::instance) {
        j["gameState"] = stateName(gm->gameState);
    }
    // Left out until a rank has been stored, so a reader can tell "no rank yet" from a stored
    // number.
    if (prefs.hasKey(PrefKeys::PlayerRank)) {
        j["playerRank"] = prefs.getInt(PrefKeys::PlayerRank);
    }
    if (EnemySpawner* spawner = EnemySpawner::instance) {
        j["enemiesAlive"] = spawner->allSpawnedEnemies.size();
    }
    addAds(j);
    if (BKManager* kit = BKManager::instance) {
        if (kit->i18nManager) {
            j["language"] = kit->i18nManager->GetLanguage();
        }
        if (kit->abTestingManager) {
            // Asking can draw the sample, which is why Program::run saves once more after
            // printing.
            j["abSample"] = kit->abTestingManager->GetPlayerSample();
        }
        j["launchCount"] = kit->GetPlayerLaunchCount();
        if (kit->dataManager) {
            j["gameCount"] = kit->dataManager->GetPlayerGameCount();
        }
    }
    // Rounded to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
    j["gameSeconds"] = std::round(engine.time().time * 1000.0) / 1000.0;
    return j.dump();
}

// Time is rounded to the nearest second, so 59.6 prints as 60. A full line looks like "[60 s]
// scene 0, stage 1, coins 25, levels 2/3/4, points 5/10, Running", where the levels are enemy,
// attack and hero.
std::string Summary::progressLine(Engine& engine) {
    std::string line = "[" + std::to_string(static_cast<long>(std::lround(engine.time().time))) +
                       " s] scene " + std::to_string(engine.activeSceneIndex()) + ", stage " +
                       std::to_string(engine.prefs().getInt(PrefKeys::stageNumber));
    if (InGameUIManager* run = InGameUIManager::instance) {
        line += ", coins " + std::to_string(run->int_CoinCount) + ", levels " +
                std::to_string(run->int_CurrentEnemyLevel) + "/" +
                std::to_string(run->int_CurrentUpgradeAllAttacksLevel) + "/" +
                std::to_string(run->int_CurrentAddHeroesLevel) + ", points " +
                std::to_string(run->int_currentPoints) + "/" + std::to_string(run->int_pointsToClearTheStage);
    }
    if (GameManager* gm = GameManager::instance) {
        line += std::string(", ") + stateName(gm->gameState);
    }
    return line;
}

} // namespace lf
