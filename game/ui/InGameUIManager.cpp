#include "game/ui/InGameUIManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/CompactNumber.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SaveSystem.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "kit/core/BKManager.hpp"

namespace lf {

InGameUIManager* InGameUIManager::instance = nullptr;

namespace {
void setText(Text* label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}
void setActive(GameObject* object, bool active) {
    if (object) {
        object->setActive(active);
    }
}
} // namespace

std::string InGameUIManager::FormatNumber(int32_t number) {
    return lf::FormatNumber(number);
}

void InGameUIManager::onCreate() {
    instance = this;
}

void InGameUIManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void InGameUIManager::onStart() {
    instance_EnemySpawner = EnemySpawner::instance;
    instance_AllHeroManager = AllHeroManager::instance;
    PrefsStore& prefs = engine().prefs();
    setText(txt_CurrentStageText, "STAGE " + std::to_string(prefs.getInt(PrefKeys::stageNumber)));
    if (!prefs.hasKey(PrefKeys::ResetData) || prefs.getInt(PrefKeys::ResetData) == 1) {
        ResetData();
        prefs.setInt(PrefKeys::ResetData, 0);
    }
    LoadData();
    if (instance_EnemySpawner) {
        instance_EnemySpawner->SetEnemyLevel(int_CurrentEnemyLevel);
    }
    if (instance_AllHeroManager) {
        instance_AllHeroManager->SetHeroCountAndAttackLevel(int_CurrentAddHeroesLevel,
                                                            int_CurrentUpgradeAllAttacksLevel);
    }
    AddCoin(0);
    SetAddNewHeroUI(int_CurrentAddHeroesLevel, true);
    SetCurrentEnemyLevelUI(int_CurrentEnemyLevel, true);
    SetUpgradeAllAttacksUI(int_CurrentUpgradeAllAttacksLevel, true);
    SetMaxValueOfStageSlider(int_pointsToClearTheStage);
    SetStageSliderCurrentProgressUI(0);
}

void InGameUIManager::AddCoin(int32_t count) {
    int64_t sum = static_cast<int64_t>(int_CoinCount) + count;
    int_CoinCount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    setText(txt_Coin, FormatNumber(int_CoinCount));
    CheckToggleAllUpgradeButtonsBasedOnCurrentCoins();
    SaveSystem::SaveInGameData(*this);
}

void InGameUIManager::CheckToggleAllUpgradeButtonsBasedOnCurrentCoins() {
    for (Track t : {enemyTrack(), attackTrack(), heroTrack()}) {
        if (t.level >= 0 && t.level < static_cast<int32_t>(t.costs.size()) && t.button) {
            t.button->interactable = int_CoinCount >= t.costs[t.level];
        }
    }
}

InGameUIManager::Track InGameUIManager::enemyTrack() {
    return {int_CurrentEnemyLevel,  list_IncreaseEnemyLevelCosts,
            btn_IncreaseEnemyLevel, txt_CurrentEnemyLevelCost,
            txt_CurrentEnemyLevel,  gameobj_Footer_EnemyLevel,
            gameobj_Max_EnemyLevel, 0};
}

InGameUIManager::Track InGameUIManager::attackTrack() {
    return {int_CurrentUpgradeAllAttacksLevel,
            list_UpgradeAllAttacksLevelCosts,
            btn_UpgradeAllAttacks,
            txt_UpgradeAllAttacksLevelCost,
            txt_CurrentUpgradeAllAttacksLevel,
            gameobj_Footer_UpgradeAttackCoinCost,
            gameobj_Max_UpgradeAttack,
            1};
}

InGameUIManager::Track InGameUIManager::heroTrack() {
    return {int_CurrentAddHeroesLevel,
            list_AddHeroesLevelCosts,
            btn_AddHeroes,
            txt_AddHeroesLevelCost,
            txt_CurrentAddHeroesLevel,
            gameobject_Footer_NewHeroesCoinCost,
            gameobj_Max_NewHeroes,
            1};
}

void InGameUIManager::setTrack(Track t, int32_t level, bool isStartCall) {
    if (!isStartCall && t.level >= 0 && t.level < static_cast<int32_t>(t.costs.size())) {
        AddCoin(-t.costs[t.level]);
    }
    t.level = level;
    setText(t.levelLabel, std::to_string(static_cast<int64_t>(level) + t.labelOffset));
    if (level >= 0 && level < static_cast<int32_t>(t.costs.size())) {
        setText(t.priceLabel, FormatNumber(t.costs[level]));
        CheckToggleAllUpgradeButtonsBasedOnCurrentCoins();
    } else {
        setActive(t.footer, false);
        setActive(t.maxBadge, true);
        if (t.button) {
            t.button->interactable = false;
        }
    }
    if (!isStartCall) {
        SaveSystem::SaveInGameData(*this);
    }
}

void InGameUIManager::SetCurrentEnemyLevelUI(int32_t enemyLvl, bool isStartCall) {
    setTrack(enemyTrack(), enemyLvl, isStartCall);
}

void InGameUIManager::SetUpgradeAllAttacksUI(int32_t lvl, bool isStartCall) {
    setTrack(attackTrack(), lvl, isStartCall);
}

void InGameUIManager::SetAddNewHeroUI(int32_t heroNum, bool isStartCall) {
    setTrack(heroTrack(), heroNum, isStartCall);
}

void InGameUIManager::SetStageSliderCurrentProgressUI(int32_t valueToAdd) {
    int_currentPoints = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(int_currentPoints) + valueToAdd, INT32_MIN, INT32_MAX));
    SetSliderTextNSlider(int_currentPoints, int_pointsToClearTheStage);
    ActivateNextStagePanel();
    SaveSystem::SaveInGameData(*this);
}

void InGameUIManager::SetMaxValueOfStageSlider(int32_t maxValue) {
    if (slider_stage) {
        slider_stage->maxValue = static_cast<float>(maxValue);
    }
    SetSliderTextNSlider(0, maxValue);
}

void InGameUIManager::SetSliderTextNSlider(int32_t currentPoints, int32_t maxPoints) {
    if (slider_stage) {
        slider_stage->setValue(static_cast<float>(std::min(currentPoints, maxPoints)));
    }
    setText(txt_CurrentStageProgressSlider, FormatNumber(currentPoints) + "/" + FormatNumber(maxPoints));
}

void InGameUIManager::ActivateNextStagePanel() {
    if (isNextStagePanelActivated || int_currentPoints < int_pointsToClearTheStage) {
        return;
    }
    isNextStagePanelActivated = true;
    setActive(NextStagePanel, true);
}

void InGameUIManager::ResetData() {
    int_CurrentAddHeroesLevel = 0;
    int_CurrentEnemyLevel = 0;
    int_CurrentUpgradeAllAttacksLevel = 0;
    int_CoinCount = 3;
    int_currentPoints = 0;
    SaveSystem::SaveInGameData(*this);
    int32_t stage = engine().prefs().getInt(PrefKeys::stageNumber);
    if (BKManager* kit = BKManager::instance) {
        if (stage != 1) {
            kit->OnGameFinished(true, 0);
        }
        kit->OnGameStarted(stage);
    }
}

void InGameUIManager::SaveData() {
    SaveSystem::SaveInGameData(*this);
}

void InGameUIManager::LoadData() {
    auto record = SaveSystem::LoadInGameData(engine());
    if (!record) {
        return;
    }
    int_CoinCount = record->int_CoinCount;
    int_CurrentAddHeroesLevel = record->int_CurrentAddHeroesLevel;
    int_CurrentEnemyLevel = record->int_CurrentEnemyLevel;
    int_CurrentUpgradeAllAttacksLevel = record->int_CurrentUpgradeAllAttacksLevel;
    int_currentPoints = record->int_currentPoints;
}

void InGameUIManager::InstantiateImageAtTouch_Animation(Vec2 touchPosition) {
    if (!gameobj_touchAnimation || !touchAnimationTemplate) {
        return;
    }
    GameObject& copy =
        engine().instantiate(touchAnimationTemplate, gameobj_touchAnimation->transform().parent());
    if (auto* rt = copy.getComponent<RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = touchPosition;
    }
    copy.setActive(true);
}

} // namespace lf
