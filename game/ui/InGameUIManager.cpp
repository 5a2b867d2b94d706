/*
 * Keeps the stage screen in step with the run's economy. Coin, level and point operations go to
 * the economy; its change notification comes back through show(), which picks the widgets to
 * redraw. That listener is registered in onCreate, so it is in place before onStart hands the
 * run's starting values through the same methods. Upgrade tracks share one code path, with viewOf
 * supplying the widgets that differ. Touch images are separate from all this and come from a pool
 * of their own.
 */
#include "game/ui/InGameUIManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/TemplatePool.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/CompactNumber.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

InGameUIManager* InGameUIManager::instance = nullptr;

namespace {
// Widget pointers are optional: a screen without this label skips the update, so callers need no
// checks of their own.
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
    economy_.onChange([this](const StageEconomy::Change& change) { show(change); });
    languageListener_ = I18nManager::Listen([this] { showStageLabel(); });
}

void InGameUIManager::onDestroy() {
    // The listener captures this object, so it has to be withdrawn before the object goes.
    I18nManager::Unlisten(languageListener_);
    // Clears the pointer only if it still refers to this object; an instance created in the
    // meantime keeps its registration.
    if (instance == this) {
        instance = nullptr;
    }
}

void InGameUIManager::showStageLabel() {
    setText(txt_CurrentStageText, I18nManager::Translate("STAGE") + " " +
                                      std::to_string(engine().prefs().getInt(PrefKeys::stageNumber)));
}

void InGameUIManager::onStart() {
    instance_EnemySpawner = EnemySpawner::instance;
    instance_AllHeroManager = AllHeroManager::instance;
    showStageLabel();
    // Normally begun by its own scene start just before; a run built without one begins here.
    run_.Begin();
    // The world gets the levels held by the economy here, as the track calls below deal with the
    // economy and the widgets only.
    if (instance_EnemySpawner) {
        instance_EnemySpawner->SetEnemyLevel(int_CurrentEnemyLevel);
    }
    if (instance_AllHeroManager) {
        instance_AllHeroManager->SetHeroCountAndAttackLevel(int_CurrentAddHeroesLevel,
                                                            int_CurrentUpgradeAllAttacksLevel);
    }
    // From here on the current values are handed back in: zero coins, each track's own level and
    // zero points. Passing true for isStartCall takes the setLevel route, so no coins are charged
    // for levels already owned.
    AddCoin(0);
    SetAddNewHeroUI(int_CurrentAddHeroesLevel, true);
    SetCurrentEnemyLevelUI(int_CurrentEnemyLevel, true);
    SetUpgradeAllAttacksUI(int_CurrentUpgradeAllAttacksLevel, true);
    // Has to precede the progress call: it writes 0 as the current value, which would otherwise be
    // left standing over the real progress.
    SetMaxValueOfStageSlider(int_pointsToClearTheStage);
    SetStageSliderCurrentProgressUI(0);
}

void InGameUIManager::show(const StageEconomy::Change& change) {
    using Kind = StageEconomy::Change::Kind;
    switch (change.kind) {
    case Kind::Coins:
        setText(txt_Coin, FormatNumber(int_CoinCount));
        // A new balance can cross the price of more than one track, so the buttons are checked
        // together.
        CheckToggleAllUpgradeButtonsBasedOnCurrentCoins();
        break;
    case Kind::Bought:
    case Kind::LevelSet:
        showTrack(change.track);
        break;
    case Kind::Points:
        // The bar and its text are brought up to date before the panel may open over them.
        SetSliderTextNSlider(int_currentPoints, int_pointsToClearTheStage);
        ActivateNextStagePanel();
        break;
    case Kind::Reset:
        break;
    }
}

void InGameUIManager::AddCoin(int32_t count) {
    economy_.earn(count);
}

void InGameUIManager::CheckToggleAllUpgradeButtonsBasedOnCurrentCoins() {
    for (UpgradeTrack track : {UpgradeTrack::EnemyLevel, UpgradeTrack::AttackSpeed, UpgradeTrack::NewHero}) {
        Button* button = viewOf(track).button;
        // A track without a next price is left alone: showTrack has already disabled its button,
        // and there is no price to compare with.
        if (button && economy_.nextPrice(track)) {
            button->interactable = economy_.canAfford(track);
        }
    }
}

// The last value is what the label adds to the stored level: a level of 3 reads as 3 for enemies
// but as 4 for attack speed and heroes.
InGameUIManager::TrackView InGameUIManager::viewOf(UpgradeTrack track) const {
    switch (track) {
    case UpgradeTrack::EnemyLevel:
        return {btn_IncreaseEnemyLevel,    txt_CurrentEnemyLevelCost, txt_CurrentEnemyLevel,
                gameobj_Footer_EnemyLevel, gameobj_Max_EnemyLevel,    0};
    case UpgradeTrack::AttackSpeed:
        return {btn_UpgradeAllAttacks,
                txt_UpgradeAllAttacksLevelCost,
                txt_CurrentUpgradeAllAttacksLevel,
                gameobj_Footer_UpgradeAttackCoinCost,
                gameobj_Max_UpgradeAttack,
                1};
    case UpgradeTrack::NewHero:
        // The NewHero row stands after the switch, which also gives the function a return value on
        // every path.
        break;
    }
    return {btn_AddHeroes,
            txt_AddHeroesLevelCost,
            txt_CurrentAddHeroesLevel,
            gameobject_Footer_NewHeroesCoinCost,
            gameobj_Max_NewHeroes,
            1};
}

void InGameUIManager::showTrack(UpgradeTrack track) {
    TrackView view = viewOf(track);
    int32_t level = economy_.level(track);
    // Widened to 64 bits before adding, so the offset cannot overflow a level at the int32 limit.
    setText(view.levelLabel, std::to_string(static_cast<int64_t>(level) + view.labelOffset));
    if (auto price = economy_.nextPrice(track)) {
        setText(view.priceLabel, FormatNumber(*price));
        // The next level has a different price, so affordability is judged again even if the
        // balance stayed the same.
        CheckToggleAllUpgradeButtonsBasedOnCurrentCoins();
        return;
    }
    // No next price means the track is at its top: the price footer gives way to the badge and the
    // button stops responding.
    setActive(view.footer, false);
    setActive(view.maxBadge, true);
    if (view.button) {
        view.button->interactable = false;
    }
}

// Start calls set the level directly; the others are purchases, where the economy handles the
// payment.
void InGameUIManager::setTrack(UpgradeTrack track, int32_t level, bool isStartCall) {
    if (isStartCall) {
        economy_.setLevel(track, level);
    } else {
        economy_.buy(track, level);
    }
}

void InGameUIManager::SetCurrentEnemyLevelUI(int32_t enemyLvl, bool isStartCall) {
    setTrack(UpgradeTrack::EnemyLevel, enemyLvl, isStartCall);
}

void InGameUIManager::SetUpgradeAllAttacksUI(int32_t lvl, bool isStartCall) {
    setTrack(UpgradeTrack::AttackSpeed, lvl, isStartCall);
}

void InGameUIManager::SetAddNewHeroUI(int32_t heroNum, bool isStartCall) {
    setTrack(UpgradeTrack::NewHero, heroNum, isStartCall);
}

void InGameUIManager::SetStageSliderCurrentProgressUI(int32_t valueToAdd) {
    economy_.addPoints(valueToAdd);
}

void InGameUIManager::SetMaxValueOfStageSlider(int32_t maxValue) {
    if (slider_stage) {
        slider_stage->maxValue = static_cast<float>(maxValue);
    }
    SetSliderTextNSlider(0, maxValue);
}

void InGameUIManager::SetSliderTextNSlider(int32_t currentPoints, int32_t maxPoints) {
    if (slider_stage) {
        // Only the bar is capped, while the text keeps the real count: 120 points of 100 draw a
        // full bar with the text 120/100.
        slider_stage->setValue(static_cast<float>(std::min(currentPoints, maxPoints)));
    }
    setText(txt_CurrentStageProgressSlider, FormatNumber(currentPoints) + "/" + FormatNumber(maxPoints));
}

// Opens at most once per instance: the flag stays set, so points earned beyond the target do not
// activate the panel again.
void InGameUIManager::ActivateNextStagePanel() {
    if (isNextStagePanelActivated || !economy_.stageCleared()) {
        return;
    }
    isNextStagePanelActivated = true;
    setActive(NextStagePanel, true);
}

void InGameUIManager::SaveData() {
    run_.Save();
}

void InGameUIManager::LoadData() {
    run_.Load();
}

void InGameUIManager::InstantiateImageAtTouch_Animation(Vec2 touchPosition) {
    if (!gameobj_touchAnimation || !touchAnimationTemplate) {
        return;
    }
    // Built at the first touch rather than in the constructor, because the template is assigned to
    // a public field after construction.
    if (!touchPool) {
        touchPool = std::make_unique<TemplatePool>(engine(), touchAnimationTemplate);
    }
    Transform* layer = gameobj_touchAnimation->transform().parent();
    GameObject& copy = touchPool->take(layer);
    if (auto* rt = copy.getComponent<RectTransform>()) {
        // Both anchors go to the layer's minimum corner, so anchoredPosition is measured from
        // there. Without a layer rectangle the raw touch position stays in use.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = touchPosition;
        // The press is in screen units, but the layer may sit above the banner strip or be scaled:
        // the copy is placed from the layer's corner so that it lands under the finger.
        if (auto* area = layer ? layer->gameObject().getComponent<RectTransform>() : nullptr) {
            Rect drawn = area->worldRect();
            Vec2 size = area->rect().size();
            Vec2 drawnSize = drawn.size();
            // Drawn units per layer unit. A layer 500 high drawn 1000 high from y 100 gives scale
            // 2, so a touch at y 300 lands at (300 - 100) / 2 = 100. A zero-sized layer uses 1,
            // and a zero scale yields position 0 instead of a division by zero.
            Vec2 scale{size.x > 0 ? drawnSize.x / size.x : 1, size.y > 0 ? drawnSize.y / size.y : 1};
            rt->anchoredPosition = {scale.x > 0 ? (touchPosition.x - drawn.min.x) / scale.x : 0,
                                    scale.y > 0 ? (touchPosition.y - drawn.min.y) / scale.y : 0};
        }
    }
    copy.setActive(true);
}

} // namespace lf
