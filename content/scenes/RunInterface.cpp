/*
 * Builds the controls used during a stage and hands them to the objects that drive them. build()
 * creates each widget, then stores its address in the InGameUIManager, spawner, speed controller,
 * hero roster or tutorial manager reached through the Battlefield, so those must exist beforehand.
 * The numbers written here are only starting texts, and most presses are wired by the object that
 * receives the button. The next-stage panel is the exception: its button checks the game state and
 * reports the win itself.
 */
#include "content/scenes/RunInterface.hpp"

#include "content/ContentData.hpp"
#include "content/scenes/Battlefield.hpp"
#include "content/templates/GameTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/enemy/SpeedController.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/TutorialManager.hpp"
#include "game/hero/AllHeroManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

namespace {
constexpr Color kCard{0.12f, 0.14f, 0.24f, 0.94f};
constexpr Color kFooter{0.07f, 0.08f, 0.15f, 1};
constexpr Color kMaxBadge{0.85f, 0.25f, 0.3f, 1};
constexpr Color kHint{0, 0, 0, 0.55f};
} // namespace

// All four arguments are kept as references, so they must outlive the call to build(). The object
// itself need not live longer than that, since nothing it creates points back to it.
RunInterface::RunInterface(Engine& engine, Battlefield& field, const StageLook& look, GameManager& game)
    : engine_(engine), field_(field), look_(look), game_(game), ui_(engine, UiFactory::Captions::Translated) {
}

void RunInterface::build(Transform& page, Transform& canvas, Text& coinCounter) {
    InGameUIManager& run = *field_.runUi;

    run.txt_Coin = &coinCounter;

    // The boost button covers the battlefield: tapping anywhere on the lane speeds it up.
    boost_ = &ui_.button(page, "BoostButton", "", {0.5f, 0.5f}, {0, 40}, {540, 430}, Color{1, 1, 1, 0.0f}, {},
                         false);
    // A child of the boost button, so it hides and moves with it. StageScene::decorate() looks up
    // the name "BoostHint" to make it pulse; a rename here has to be matched there.
    ui_.label(boost_->transform(), "BoostHint", "TAP TO BOOST", {0.5f, 0}, {0, 24}, {300, 30}, 20,
              Color{1, 1, 1, 0.45f});
    // The button was made with an empty callback. The speed controller gets the button itself, so
    // the response to a tap belongs to it.
    field_.speed->clickButton = boost_;

    Image& bar = ui_.panel(page, "StageBar", {0.5f, 1}, {0, -40}, {440, 56}, kCard, 16);
    run.txt_CurrentStageText =
        &ui_.text(bar.transform(), "StageText", "STAGE 1", {0, 0.5f}, {70, 0}, {120, 40}, 22);
    run.txt_CurrentStageText->bold = true;
    Image& track = ui_.panel(bar.transform(), "Track", {0.5f, 0.5f}, {60, 0}, {280, 22}, kFooter, 11);
    Image& fill = ui_.fullPanel(track.transform(), "Fill", look_.accent);
    // Half the track's height of 22, like the track's own radius, so the fill's round ends match
    // the track's.
    fill.cornerRadius = 11;
    fill.raycastTarget = false;
    auto& slider = track.gameObject().addComponent<Slider>();
    // The slider only displays stage progress; the player must not be able to drag it.
    slider.interactable = false;
    slider.fillRect = fill.gameObject().getComponent<RectTransform>();
    run.slider_stage = &slider;
    // Created after the fill, so as a later sibling it is drawn over the coloured part of the bar.
    run.txt_CurrentStageProgressSlider =
        &ui_.text(track.transform(), "ProgressText", "0/5K", {0.5f, 0.5f}, {0, 0}, {280, 22}, 16);

    EnemySpawner& spawner = *field_.spawner;
    Color faint{1, 1, 1, 0.5f};
    // Diagnostics for testers: the spawner keeps writing them, the FPS switch shows them (Presentation).
    GameObject& counters = engine_.createObject("DebugCounters", &page);
    counters.addComponent<RectTransform>().stretch();
    Transform& diagnostics = counters.transform();
    // Only the caption goes through the translation and the count is appended afterwards, so the
    // lookup key does not change with the number.
    spawner.totalEnemiesSpawnedText =
        &ui_.text(diagnostics, "TotalSpawned", I18nManager::Translate("Total Enemies Spawned:") + " 0",
                  {0, 1}, {110, -84}, {200, 20}, 12, faint);
    spawner.totalEnemiesInSceneText =
        &ui_.text(diagnostics, "TotalInScene", I18nManager::Translate("Total Enemies In Scene:") + " 0",
                  {1, 1}, {-110, -84}, {200, 20}, 12, faint);
    // Switching off the shared parent hides both labels at once, and the spawner can still write
    // to them through its pointers.
    counters.setActive(false);

    // The run fields are passed by reference and filled in by upgradeButton(). The three cards sit
    // at x -175, 0 and 175 and are 165 wide, which leaves gaps of 10 units.
    enemyButton_ = &upgradeButton(page, "EnemyLevelButton", "ENEMIES", -175, run.txt_CurrentEnemyLevel,
                                  run.txt_CurrentEnemyLevelCost, run.gameobj_Footer_EnemyLevel,
                                  run.gameobj_Max_EnemyLevel);
    run.btn_IncreaseEnemyLevel = enemyButton_;
    // The interface and the spawner hold the same button, so replacing it means updating both
    // pointers. The two buttons below are shared with the roster in the same way.
    spawner.increaseEnemyLevelButton = enemyButton_;

    run.btn_UpgradeAllAttacks =
        &upgradeButton(page, "AttackSpeedButton", "SPEED", 0, run.txt_CurrentUpgradeAllAttacksLevel,
                       run.txt_UpgradeAllAttacksLevelCost, run.gameobj_Footer_UpgradeAttackCoinCost,
                       run.gameobj_Max_UpgradeAttack);
    field_.roster->upgradeAllAttacksButton = run.btn_UpgradeAllAttacks;

    run.btn_AddHeroes = &upgradeButton(page, "NewHeroButton", "HEROES", 175, run.txt_CurrentAddHeroesLevel,
                                       run.txt_AddHeroesLevelCost, run.gameobject_Footer_NewHeroesCoinCost,
                                       run.gameobj_Max_NewHeroes);
    field_.roster->newHeroesButton = run.btn_AddHeroes;

    buildTutorial(page);
    // Goes on the canvas rather than the page, so it also covers the top bar and the tabs. The
    // touch layer is created after it and therefore lies above it.
    buildNextStagePanel(canvas);

    // The touch image: a switched-off original on the top layer; presses place copies beside it.
    GameObject& touchLayer = engine_.createObject("TouchLayer", &canvas);
    touchLayer.addComponent<RectTransform>().stretch();
    run.touchAnimationTemplate = GameTemplates::touchImage(Color{1, 1, 1, 0.6f});
    GameObject& original = engine_.instantiate(run.touchAnimationTemplate, &touchLayer.transform());
    original.setActive(false);
    run.gameobj_touchAnimation = &original;
}

// Builds one upgrade card and returns its button. The four reference parameters are outputs,
// pointed at the level number, the price, the footer and the badge. Footer and badge occupy the
// same spot, so only one of them should be on at a time: a new card shows the price and hides MAX.
Button& RunInterface::upgradeButton(Transform& parent, const char* name, const char* title, float x,
                                    Text*& levelLabel, Text*& priceLabel, GameObject*& footer,
                                    GameObject*& maxBadge) {
    Button& b = ui_.button(parent, name, "", {0.5f, 0}, {x, 85}, {165, 150}, kCard, {});
    ui_.label(b.transform(), "Title", title, {0.5f, 1}, {0, -22}, {150, 30}, 20).bold = true;
    ui_.label(b.transform(), "LevelCaption", "LEVEL", {0.5f, 0.5f}, {0, 14}, {150, 20}, 14,
              Color{1, 1, 1, 0.6f});
    levelLabel = &ui_.text(b.transform(), "Level", "0", {0.5f, 0.5f}, {0, -10}, {150, 36}, 30);
    levelLabel->bold = true;
    Image& foot = ui_.panel(b.transform(), "Footer", {0.5f, 0}, {0, 24}, {145, 36}, kFooter, 12);
    // The footer lies on top of the button; if it caught presses, a tap on the price would not
    // reach the button. The same holds for the badge.
    foot.raycastTarget = false;
    ui_.icon(foot.transform(), "CoinIcon", "icon:coin", {0, 0.5f}, {20, 0}, 26);
    priceLabel = &ui_.text(foot.transform(), "Price", "0", {0.5f, 0.5f}, {12, 0}, {100, 30}, 20);
    priceLabel->bold = true;
    footer = &foot.gameObject();
    Image& badge = ui_.panel(b.transform(), "Max", {0.5f, 0}, {0, 24}, {120, 36}, kMaxBadge, 12);
    badge.raycastTarget = false;
    ui_.label(badge.transform(), "MaxText", "MAX", {0.5f, 0.5f}, {0, 0}, {120, 30}, 22).bold = true;
    badge.gameObject().setActive(false);
    maxBadge = &badge.gameObject();
    return b;
}

void RunInterface::buildTutorial(Transform& page) {
    // The hints let presses through to the buttons they point at.
    GameObject& layer = engine_.createObject("Tutorial", &page);
    layer.addComponent<RectTransform>().stretch();
    Image& buy =
        ui_.panel(layer.transform(), "TutorialPanel1", {0.5f, 0}, {-110, 370}, {300, 110}, kHint, 18);
    buy.raycastTarget = false;
    ui_.label(buy.transform(), "Text", "Buy your first enemies!\nTap ENEMIES below", {0.5f, 0.5f}, {0, 0},
              {280, 90}, 22);
    Image& tap = ui_.panel(layer.transform(), "TutorialPanel2", {0.5f, 0.5f}, {0, 35}, {320, 110}, kHint, 18);
    tap.raycastTarget = false;
    ui_.label(tap.transform(), "Text", "Tap the battlefield\nto speed it up!", {0.5f, 0.5f}, {0, 0},
              {300, 90}, 24);
    buy.gameObject().setActive(false);
    tap.gameObject().setActive(false);
    // The order matters to whoever indexes this list: 0 is the hint to buy enemies, 1 the hint to
    // tap the battlefield.
    field_.tutorial->tutorialPanels = {&buy.gameObject(), &tap.gameObject()};
}

void RunInterface::buildNextStagePanel(Transform& canvas) {
    // StageScene finds this panel by its name, both for the backdrop and for the music director's
    // list of screens.
    Image& panel = ui_.fullPanel(canvas, "NextStagePanel", Color{0.04f, 0.1f, 0.2f, 0.88f});
    ui_.label(panel.transform(), "Title", "STAGE CLEARED!", {0.5f, 0.5f}, {0, 140}, {500, 80}, 46).bold =
        true;
    // The callback copies these pointers instead of capturing this, because StageScene creates the
    // RunInterface as a temporary that is gone long before the button is pressed.
    GameManager* game = &game_;
    GameObject* panelObject = &panel.gameObject();
    // The rank screen of the level-complete panel takes it from here to the next stage.
    ui_.button(panel.transform(), "NextStageButton", "NEXT STAGE", {0.5f, 0.5f}, {0, -100}, {300, 90},
               look_.accent, [game, panelObject] {
                   // Only a running game is won: after GIVE UP the press does nothing.
                   if (game->gameState != GameState::Running) {
                       return;
                   }
                   // Hidden before the win is reported, so the button cannot be pressed a second
                   // time for the same stage.
                   panelObject->setActive(false);
                   game->LevelComplete();
               });
    panel.gameObject().setActive(false);
    field_.runUi->NextStagePanel = &panel.gameObject();
}

} // namespace lf
