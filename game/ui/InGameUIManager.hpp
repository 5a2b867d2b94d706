#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/TemplatePool.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/flow/StageRun.hpp"

namespace lf {

class Text;
class Slider;
class Button;
class GameObject;
class EnemySpawner;
class AllHeroManager;

// The in-run interface of a stage, a face over its StageRun: shows the run's economy (coins, the
// three upgrade tracks with their labels and buttons, the stage progress bar and the next-stage
// panel) and forwards the operations of its buttons and callers to it; the run saves every change.
// Also places the touch images. The run-value fields are views into the run's economy.
// Scene singleton, built after its run.
class InGameUIManager : public Component {
private:
    StageRun& run_; // declared first: the run-value fields below refer into its economy
    StageEconomy& economy_;

public:
    explicit InGameUIManager(StageRun& run) : run_(run), economy_(run.economy()) {}

    static InGameUIManager* instance;
    // The economy of the current scene's in-run UI, if there is one.
    static StageEconomy* sceneEconomy() { return instance ? &instance->economy_ : nullptr; }

    // ---GENERAL UI---
    Text* txt_Coin = nullptr;
    int32_t& int_CoinCount = economy_.values().int_CoinCount;
    Slider* slider_stage = nullptr;
    Text* txt_CurrentStageText = nullptr;
    Text* txt_CurrentStageProgressSlider = nullptr;
    int32_t& int_pointsToClearTheStage = economy_.pointsToClear;
    int32_t& int_currentPoints = economy_.values().int_currentPoints;
    GameObject* gameobj_touchAnimation = nullptr; // switched-off template under its own parent
    Template touchAnimationTemplate;              // how a copy of the touch image is built
    GameObject* NextStagePanel = nullptr;
    // ---ENEMIES---
    Button* btn_IncreaseEnemyLevel = nullptr;
    Text* txt_CurrentEnemyLevelCost = nullptr;
    Text* txt_CurrentEnemyLevel = nullptr;
    GameObject* gameobj_Footer_EnemyLevel = nullptr;
    GameObject* gameobj_Max_EnemyLevel = nullptr;
    std::vector<int32_t>& list_IncreaseEnemyLevelCosts = economy_.prices(UpgradeTrack::EnemyLevel);
    int32_t& int_CurrentEnemyLevel = economy_.levelField(UpgradeTrack::EnemyLevel);
    // ---UPGRADE ATTACK---
    Button* btn_UpgradeAllAttacks = nullptr;
    Text* txt_UpgradeAllAttacksLevelCost = nullptr;
    Text* txt_CurrentUpgradeAllAttacksLevel = nullptr;
    GameObject* gameobj_Footer_UpgradeAttackCoinCost = nullptr;
    GameObject* gameobj_Max_UpgradeAttack = nullptr;
    std::vector<int32_t>& list_UpgradeAllAttacksLevelCosts = economy_.prices(UpgradeTrack::AttackSpeed);
    int32_t& int_CurrentUpgradeAllAttacksLevel = economy_.levelField(UpgradeTrack::AttackSpeed);
    // ---NEW HERO---
    Button* btn_AddHeroes = nullptr;
    Text* txt_AddHeroesLevelCost = nullptr;
    Text* txt_CurrentAddHeroesLevel = nullptr;
    GameObject* gameobject_Footer_NewHeroesCoinCost = nullptr;
    GameObject* gameobj_Max_NewHeroes = nullptr;
    std::vector<int32_t>& list_AddHeroesLevelCosts = economy_.prices(UpgradeTrack::NewHero);
    int32_t& int_CurrentAddHeroesLevel = economy_.levelField(UpgradeTrack::NewHero);

    StageRun& run() { return run_; }
    StageEconomy& economy() { return economy_; }
    const StageEconomy& economy() const { return economy_; }

    // Adds (or with a negative count takes) coins, never below 0; refreshes and saves.
    void AddCoin(int32_t count);
    void CheckToggleAllUpgradeButtonsBasedOnCurrentCoins();
    // Track setters: charge the price of the level being left (unless isStartCall), show, save.
    void SetCurrentEnemyLevelUI(int32_t enemyLvl, bool isStartCall);
    void SetUpgradeAllAttacksUI(int32_t lvl, bool isStartCall);
    void SetAddNewHeroUI(int32_t heroNum, bool isStartCall);
    // Adds kill points to the stage progress; opens the next-stage panel at the target.
    void SetStageSliderCurrentProgressUI(int32_t valueToAdd);
    void SaveData();
    void LoadData();
    // Places one touch image at a canvas position.
    void InstantiateImageAtTouch_Animation(Vec2 touchPosition);

    bool nextStagePanelActivated() const { return isNextStagePanelActivated; }
    // The compact text of coins, prices and progress: 1500 shows as 1.5K.
    static std::string FormatNumber(int32_t number);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    // The widgets that show one upgrade track.
    struct TrackView {
        Button* button;
        Text* priceLabel;
        Text* levelLabel;
        GameObject* footer;
        GameObject* maxBadge;
        int32_t labelOffset;
    };
    TrackView viewOf(UpgradeTrack track) const;
    void setTrack(UpgradeTrack track, int32_t level, bool isStartCall);
    void show(const StageEconomy::Change& change);
    void showTrack(UpgradeTrack track);
    void SetMaxValueOfStageSlider(int32_t maxValue);
    void SetSliderTextNSlider(int32_t currentPoints, int32_t maxPoints);
    void ActivateNextStagePanel();
    // "STAGE" in the current language and the stored stage number.
    void showStageLabel();

    EnemySpawner* instance_EnemySpawner = nullptr;
    AllHeroManager* instance_AllHeroManager = nullptr;
    bool isNextStagePanelActivated = false;
    std::unique_ptr<TemplatePool> touchPool; // the touch images, reused once their clip is over
    size_t languageListener_ = 0;
};

} // namespace lf
