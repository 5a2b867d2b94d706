/*
 * Assembles a complete stage scene from the content data: sound and managers, the battlefield,
 * then one canvas with the top bar, tab pages, settings, end panels, rank screens and transition
 * curtain. build() fixes the order of the steps, because later ones use pointers that earlier ones
 * left in members such as menus_, game_ and battlePage_, and because later siblings on the canvas
 * are drawn over earlier ones. Most steps fill in fields of the UIManager and SoundManager, which
 * use them during play. The finishing steps find their targets by object name, so those names are
 * part of the wiring.
 */
#include "content/scenes/StageScene.hpp"

#include <cctype>

#include "content/ContentData.hpp"
#include "content/audio/SoundBank.hpp"
#include "content/scenes/Battlefield.hpp"
#include "content/scenes/HeroesPage.hpp"
#include "content/scenes/Presentation.hpp"
#include "content/scenes/RankPage.hpp"
#include "content/scenes/RankScreens.hpp"
#include "content/scenes/RunInterface.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/AdMediation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/MusicDirector.hpp"
#include "game/presentation/SoundManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/rank/RankUIManager.hpp"
#include "kit/core/BKManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "kit/settings/SettingManager.hpp"

namespace lf {

namespace {

constexpr Color kPanelDark{0.09f, 0.11f, 0.18f, 0.92f};
constexpr Color kBoxColor{0.16f, 0.19f, 0.29f, 1};
// Also the neutral colour of the lock image and of the GIVE UP, MORE and FPS buttons, so a change
// here recolours those too.
constexpr Color kSwitchOff{0.32f, 0.34f, 0.42f, 1};
constexpr Color kSwitchOn{0.30f, 0.78f, 0.42f, 1};
// Serves both as the clip's length and as the divisor of its fade, so the curtain is fully opaque
// exactly when the clip ends.
constexpr float kTransitionSeconds = 0.5f;

// A tab's icon by its name: "icon:heroes" for the HEROES tab.
std::string tabIcon(const std::string& name) {
    std::string sprite = "icon:";
    for (char c : name) {
        // std::tolower is only defined for values that fit an unsigned char. A plain char can be
        // negative for bytes above 127, hence the cast before the call.
        sprite += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return sprite;
}

AudioSource& addSource(Engine& engine, Transform& parent, const char* name) {
    return engine.createObject(name, &parent).addComponent<AudioSource>();
}

} // namespace

// The stage index counts from 0. at() checks it, so an index outside the stage list fails here,
// before any object has been created.
StageScene::StageScene(Engine& engine, const ContentData& data, const SoundBank& sounds, int stageIndex)
    : engine_(engine), data_(data), sounds_(sounds), stage_(stageIndex), look_(data.stages.at(stageIndex)),
      ui_(engine, UiFactory::Captions::Translated) {}

// SceneCatalog calls this on a temporary StageScene. Callbacks set up during the build therefore
// copy pointers to managers or objects and never capture this.
void StageScene::build() {
    // The sound manager's scene start creates the sound and music settings on a first launch; it
    // comes first so that the game manager's start draws those switches from stored values.
    buildSound();
    buildManagers();
    Battlefield field(engine_, data_, sounds_, stage_);
    field.build();
    GameObject& canvas = ui_.canvas("Canvas", 0);
    // The bottom strip belongs to the banner ad, so no control ever lies under it.
    canvas.getComponent<RectTransform>()->stretch(0, AdMediation::kBannerHeightUnits, 0, 0);
    buildTopBar(canvas.transform());
    buildBottomMenu(canvas.transform());
    // Needs battlePage_ from buildBottomMenu() and runCoins_ from buildTopBar(), so both have to
    // run first. The battle page is the tab with index 1, which means the menu data must list at
    // least two tabs.
    RunInterface(engine_, field, look_, *game_).build(*battlePage_, canvas.transform(), *runCoins_);
    buildSettingsPanel(canvas.transform());
    buildEndPanels(canvas.transform());
    RankScreens::Built rank =
        RankScreens::build(engine_, canvas.transform(), *battlePage_, *menus_, *game_, look_);
    // Must come before buildStageEffects(), which is given the object of the coinText that is set
    // here.
    buildGiftCounter();
    buildSidePages(rank);
    buildTransition(canvas.transform());
    Presentation::buildStageEffects(engine_, &menus_->coinText->gameObject());
    Presentation::buildCrowd(engine_);
    Presentation::buildFrameRateOverlay(engine_);
    decorate(rank);
    buildMusicDirector(rank);
}

// Sorts the screens into two groups for the director: the battle page is the play page, everything
// else a menu screen. With three tabs and one next-stage panel the list gets two side pages, the
// versus panel, two end panels and the next-stage panel, six entries in all.
void StageScene::buildMusicDirector(const RankScreens::Built& rank) {
    auto& director = engine_.createObject("MusicDirector").addComponent<MusicDirector>();
    director.playPage = &battlePage_->gameObject();
    for (const UIManager::MainMenuBottomUI& tab : menus_->mainMenuBottomUIs) {
        // The battle page is also one of the tabs, so it is left out here; otherwise it would
        // count as play page and menu screen at once.
        if (tab.panelToActivate && &tab.panelToActivate->gameObject() != director.playPage) {
            director.menuScreens.push_back(&tab.panelToActivate->gameObject());
        }
    }
    director.menuScreens.push_back(rank.versusPanel);
    for (Image* panel : {menus_->levelCompletePanel, menus_->gameOverPanel}) {
        // A panel that does not exist still takes a place in the list as nullptr, and versusPanel
        // is null by default, so code that walks menuScreens has to expect null entries.
        director.menuScreens.push_back(panel ? &panel->gameObject() : nullptr);
    }
    // RunInterface made this panel and StageScene keeps no pointer to it, so it is fetched by
    // name.
    for (GameObject* cleared : engine_.findObjectsNamed("NextStagePanel")) {
        director.menuScreens.push_back(cleared);
    }
}

// Adds the effects that need finished objects. It searches by name, so it has to run after the
// builders that create the panels, buttons and badges; a name that matches nothing is passed over
// without any error.
void StageScene::decorate(const RankScreens::Built& rank) {
    // A gift's coins fly from the gift row to the counter, 20 coins a piece.
    Engine* engine = &engine_;
    for (RankUIManager* screen : {rank.levelCompleteRank, rank.gameOverRank}) {
        if (screen) {
            screen->payCoinReward = [engine](int32_t coins, Vec2 from) {
                // The division drops the remainder and the result is raised to at least one: 100
                // coins fly as 5 pieces, 50 as 2, and 15 still as 1.
                Presentation::flyCoinsFromCanvas(*engine, from, std::max(1, coins / 20));
            };
        }
    }
    for (const char* name : {"SettingsPanel", "LevelCompletePanel", "GameOverPanel", "NextStagePanel"}) {
        for (GameObject* panel : engine_.findObjectsNamed(name)) {
            Presentation::addScrollingBackdrop(engine_, panel->transform(), Color{1, 1, 1, 0.08f});
        }
    }
    for (const char* name : {"NextStageButton", "BoostHint"}) {
        for (GameObject* target : engine_.findObjectsNamed(name)) {
            Presentation::addPulse(*target);
        }
    }
    // upgradeButton() names the badge "Max" on every card, so this one name stands for several
    // objects.
    for (GameObject* badge : engine_.findObjectsNamed("Max")) {
        Presentation::addPopIn(*badge);
    }
}

// Creates the two managers that the later steps write into. tabOffColor is also the colour
// buildBottomMenu() gives new tabs, so a tab starts out looking unselected.
void StageScene::buildManagers() {
    game_ = &engine_.createObject("GameManager").addComponent<GameManager>();
    menus_ = &engine_.createObject("UIManager").addComponent<UIManager>();
    menus_->fadeDuration = data_.menu.fadeDuration;
    menus_->bottomMenuOnColor = data_.menu.tabOnColor;
    menus_->bottomMenuOffColor = data_.menu.tabOffColor;
}

// Sets up three audio sources below the manager's object, for effects, a backup and music, and
// passes them to the SoundManager together with the clips. Only the music source gets a clip of
// its own here; it loops and starts with the scene.
void StageScene::buildSound() {
    GameObject& host = engine_.createObject("SoundManager");
    AudioSource& effects = addSource(engine_, host.transform(), "Sound");
    AudioSource& backup = addSource(engine_, host.transform(), "BackupSound");
    AudioSource& music = addSource(engine_, host.transform(), "Music");
    music.clip = sounds_.inGameMusic;
    music.loop = true;
    music.playOnAwake = true;
    music.setVolume(0.2f);

    sound_ = &host.addComponent<SoundManager>();
    sound_->sound = &effects;
    sound_->backupSound = &backup;
    sound_->musicAudioSource = &music;
    sound_->levelCompleteSound = sounds_.levelComplete;
    sound_->gameoverSound = sounds_.gameOver;
    sound_->buttonClickSound = sounds_.click;
    sound_->mainMenuMusic = sounds_.mainMenuMusic;
    // The same clip the music source starts with. The manager receives both tracks, and
    // lerpDuration comes from the menu data.
    sound_->inGameMusic = sounds_.inGameMusic;
    sound_->lerpDuration = data_.menu.musicLerpDuration;
}

void StageScene::buildTopBar(Transform& canvas) {
    Image& coins = ui_.panel(canvas, "CoinCounter", {0, 1}, {105, -48}, {170, 56}, kPanelDark, 28);
    ui_.icon(coins.transform(), "CoinIcon", "icon:coin", {0, 0.5f}, {28, 0}, 44);
    // RunInterface passes this text on to the InGameUIManager as the run's coin counter. The "3"
    // is only what it shows until it is first written.
    runCoins_ = &ui_.text(coins.transform(), "CoinText", "3", {0.5f, 0.5f}, {18, 0}, {110, 50}, 28);
    runCoins_->bold = true;

    Text& title = ui_.label(canvas, "StageName", look_.name, {0.5f, 1}, {0, -48}, {130, 36}, 18);
    title.color = Color{1, 1, 1, 0.9f};

    UIManager* menus = menus_;
    ui_.button(canvas, "SettingsButton", "\u2699", {1, 1}, {-48, -48}, {64, 64}, kPanelDark,
               [menus] { menus->ActivateSettingsPanel(); });
}

// Creates a button and a page for each tab name in the menu data and collects their parts in one
// record per tab. The records are pushed in tab order, so a tab's place in mainMenuBottomUIs
// equals the number its button passes to EnableBottomPanelNumber().
void StageScene::buildBottomMenu(Transform& canvas) {
    Image& bar = ui_.panel(canvas, "BottomMenu", {0.5f, 0}, {0, 75}, {540, 150}, kPanelDark, 0);
    const auto& names = data_.menu.tabs;
    // The minimum of 1 avoids a division by zero when the data lists no tabs.
    float tabWidth = 540.0f / static_cast<float>(std::max<size_t>(names.size(), 1));
    UIManager* menus = menus_;
    for (size_t i = 0; i < names.size(); ++i) {
        // The centre of slot i, measured from the middle of the 540-unit bar. Three tabs are 180
        // wide each, with centres at -180, 0 and 180.
        float x = -270 + tabWidth * (static_cast<float>(i) + 0.5f);
        int index = static_cast<int>(i);
        Button& tab =
            ui_.button(bar.transform(), "Tab " + names[i], "", {0.5f, 0}, {x, 0}, {tabWidth - 8, 150},
                       data_.menu.tabOffColor, [menus, index] { menus->EnableBottomPanelNumber(index); });
        auto& tabRect = *tab.gameObject().getComponent<RectTransform>();
        // With the pivot on the bottom edge, a selected tab that is made taller grows upwards and
        // keeps its foot on the bar's lower edge.
        tabRect.pivot = {0.5f, 0};

        UIManager::MainMenuBottomUI record;
        record.name = names[i];
        record.buttonRectTransform = &tabRect;
        record.button = &tab;
        record.buttonImage = tab.gameObject().getComponent<Image>();
        record.iconImage = &ui_.icon(tab.transform(), "Icon", tabIcon(names[i]), {0.5f, 0.5f}, {0, 14}, 72);
        record.highlightImage = &ui_.panel(tab.transform(), "Highlight", {0.5f, 1}, {0, -4},
                                           {tabWidth - 40, 8}, Color::white(), 4);
        record.highlightImage->raycastTarget = false;
        record.lockImage = &ui_.panel(tab.transform(), "Lock", {1, 1}, {-18, -18}, {24, 24}, kSwitchOff, 6);
        record.lockImage->gameObject().setActive(false);
        record.buttonNameText =
            &ui_.label(tab.transform(), "Caption", names[i], {0.5f, 0}, {0, 30}, {tabWidth, 30}, 22);
        record.buttonNameText->bold = true;

        GameObject& page = engine_.createObject("Page " + names[i], &canvas);
        // The selected tab stands taller than the bar: no page reaches down behind it.
        page.addComponent<RectTransform>().stretch(0, UIManager::kSelectedTabHeight, 0, 100);
        record.panelToActivate = page.getComponent<RectTransform>();
        // The battle page is chosen by position, not by name, so reordering the tabs in the data
        // moves the run to another page. It gets no backdrop, which would cover the battlefield;
        // the other pages get a backdrop and a title and are remembered for buildSidePages().
        if (index == 1) {
            battlePage_ = &page.transform();
        } else {
            Image& backdrop = ui_.fullPanel(page.transform(), "Backdrop", Color{0.1f, 0.12f, 0.2f, 0.85f});
            ui_.label(backdrop.transform(), "Title", names[i], {0.5f, 1}, {0, -60}, {400, 60}, 40).bold =
                true;
            sidePages_.emplace_back(names[i], &backdrop.transform());
        }
        menus_->mainMenuBottomUIs.push_back(record);
    }
    // Pages sit under the menu bar and the top bar in the drawing order.
    bar.transform().setAsLastSibling();
}

// Fills the pages set aside by buildBottomMenu(). It runs after the rank screens because the RANK
// page is built from the one in the win panel. Tabs are matched by their exact name, and a tab
// with another name keeps just its backdrop and title.
void StageScene::buildSidePages(const RankScreens::Built& rank) {
    for (const auto& [name, page] : sidePages_) {
        if (name == "HEROES") {
            HeroesPage::build(*page, data_.heroes.stage(stage_), look_);
        } else if (name == "RANK" && rank.levelCompleteRank) {
            RankPage::build(*page, *rank.levelCompleteRank, look_);
        }
    }
}

void StageScene::buildSettingsPanel(Transform& canvas) {
    // The tint starts at alpha 0, as it does on both end panels; the UIManager holds the image
    // along with the fadeDuration.
    Image& panel = ui_.fullPanel(canvas, "SettingsPanel", Color{0.02f, 0.03f, 0.08f, 0});
    menus_->settingsPanel = &panel;
    Image& box = ui_.panel(panel.transform(), "Box", {0.5f, 0.5f}, {0, 0}, {440, 560}, kBoxColor, 24);
    // Narrow enough to keep clear of the FPS button in the corner, however long the language's word.
    ui_.label(box.transform(), "Title", "SETTINGS", {0.5f, 1}, {0, -50}, {250, 60}, 40).bold = true;

    GameManager* game = game_;
    // labels and toggles are parallel: entry i of one belongs to entry i of the other. A further
    // switch needs an entry in both and a higher loop bound.
    const char* labels[] = {"SOUND", "VIBRATION", "MUSIC"};
    std::function<void()> toggles[] = {[game] { game->ToggleSound(); }, [game] { game->ToggleVibration(); },
                                       [game] { game->ToggleMusic(); }};
    for (int i = 0; i < 3; ++i) {
        // The rows lie 90 units apart, at y 130, 40 and -50.
        float y = 130 - 90.0f * i;
        ui_.label(box.transform(), std::string(labels[i]) + " Label", labels[i], {0.5f, 0.5f}, {-90, y},
                  {200, 50}, 28)
            .align = TextAlign::Left;
        Button& sw = ui_.button(box.transform(), std::string(labels[i]) + " Switch", "", {0.5f, 0.5f},
                                {120, y}, {120, 52}, kSwitchOff, toggles[i]);
        // The button itself carries the off colour and this fill covers it with the on colour, so
        // the switch's look depends on how much of the fill shows. Fill and handle let presses
        // through to the button beneath.
        Image& fill = ui_.fullPanel(sw.transform(), "FillOnBack", kSwitchOn);
        fill.cornerRadius = 18;
        fill.raycastTarget = false;
        Image& knob =
            ui_.panel(sw.transform(), "Handle", {0.5f, 0.5f}, {-30, 0}, {48, 44}, Color::white(), 16);
        knob.raycastTarget = false;
        Text& knobText = ui_.text(knob.transform(), "HandleText", "OFF", {0.5f, 0.5f}, {0, 0}, {48, 44}, 15,
                                  Color{0.2f, 0.2f, 0.25f, 1});
        knobText.bold = true;
        // The values are matched by position, so their order has to follow the order of the fields
        // in the UIManager's record.
        menus_->settingMenuUIs.push_back(
            {labels[i], &sw, knob.gameObject().getComponent<RectTransform>(), &fill, &knobText});
    }
    GameObject* panelObject = &panel.gameObject();
    // A diagnostic for testers: the frame-rate overlay.
    Engine* engine = &engine_;
    // Its colour says whether the overlay is on, as the switches beside it do.
    Button& frameRate =
        ui_.button(box.transform(), "FrameRateButton", "FPS", {1, 1}, {-50, -45}, {70, 40}, kSwitchOff, {});
    Image* frameRateLook = frameRate.gameObject().getComponent<Image>();
    // Added after the button exists, because the callback recolours the button's own image. The
    // colour follows the state that toggleFrameRate() returns, so no separate flag has to be kept
    // in step.
    frameRate.onClick.addListener([engine, frameRateLook] {
        frameRateLook->color = Presentation::toggleFrameRate(*engine) ? kSwitchOn : kSwitchOff;
    });
    // Giving up ends the run as lost; its rank screen then offers the same stage again.
    ui_.button(box.transform(), "GiveUpButton", "GIVE UP", {0.5f, 0}, {-105, 130}, {190, 60}, kSwitchOff,
               [game, panelObject] {
                   panelObject->setActive(false);
                   game->GameOver();
               });
    // The publisher kit's own settings: language, data privacy, version.
    Button& more =
        ui_.button(box.transform(), "MoreButton", "MORE", {0.5f, 0}, {105, 130}, {190, 60}, kSwitchOff, [] {
            // Without a kit manager, or one without a settings manager, the press does nothing.
            if (BKManager::instance && BKManager::instance->settingManager) {
                BKManager::instance->settingManager->Show();
            }
        });
    // Attaches the translation component to the button's caption. The search includes inactive
    // children, and its result is used directly, so the button must have a Text child.
    more.gameObject().getComponentInChildren<Text>(true)->gameObject().addComponent<I18nElement>();
    ui_.button(box.transform(), "CloseButton", "CLOSE", {0.5f, 0}, {0, 60}, {200, 64}, look_.accent,
               [panelObject] { panelObject->setActive(false); });
    panel.gameObject().setActive(false);
}

void StageScene::buildGiftCounter() {
    // The gift coins of the rank screen are counted apart from the run's coins, as gems, by a count
    // that starts again with every stage: it is shown where the gifts are paid, on the won run's
    // rank screen, and rises there as their coins arrive.
    if (!menus_->levelCompletePanel) {
        return;
    }
    // As a child of the win panel, the counter appears and disappears with it.
    Transform& panel = menus_->levelCompletePanel->transform();
    Image& rewards = ui_.panel(panel, "RewardCounter", {1, 1}, {-62, -112}, {100, 46}, kPanelDark, 23);
    ui_.icon(rewards.transform(), "GemIcon", "icon:gem", {0, 0.5f}, {22, 0}, 34);
    Text& rewardText = ui_.text(rewards.transform(), "RewardText", "0", {0.5f, 0.5f}, {14, 0}, {64, 40}, 24);
    rewardText.bold = true;
    // coinText is the gift counter; the run's own coins are shown by runCoins_. The stage effects
    // are attached to this text's object.
    menus_->coinText = &rewardText;
    Text& caption = ui_.label(panel, "RewardCaption", "GIFT COINS", {1, 1}, {-62, -146}, {120, 20}, 13,
                              Color{1, 1, 1, 0.8f});
    caption.bold = true;
    caption.raycastTarget = false;
}

// Created after the run interface and the settings panel, so these panels cover both when they are
// shown. They start switched off, and the UIManager gets a pointer to each.
void StageScene::buildEndPanels(Transform& canvas) {
    // The rank screens (with their next-match buttons) are built into these panels afterwards.
    Image& complete = ui_.fullPanel(canvas, "LevelCompletePanel", Color{0.05f, 0.22f, 0.12f, 0});
    ui_.label(complete.transform(), "Title", "LEVEL COMPLETE!", {0.5f, 0.5f}, {0, 410}, {500, 80}, 48).bold =
        true;
    complete.gameObject().setActive(false);
    menus_->levelCompletePanel = &complete;

    Image& over = ui_.fullPanel(canvas, "GameOverPanel", Color{0.25f, 0.05f, 0.06f, 0});
    ui_.label(over.transform(), "Title", "GAME OVER", {0.5f, 0.5f}, {0, 410}, {500, 80}, 52).bold = true;
    over.gameObject().setActive(false);
    menus_->gameOverPanel = &over;
}

// Prepares the fade to black between scenes and leaves it to the UIManager to play; nothing is
// started here.
void StageScene::buildTransition(Transform& canvas) {
    Image& curtain = ui_.fullPanel(canvas, "Transition", Color{0, 0, 0, 0});
    // The curtain spans the whole canvas even while it is transparent, so it would otherwise
    // swallow the presses meant for the controls below.
    curtain.raycastTarget = false;
    auto out = std::make_shared<AnimationClip>();
    out->name = "Out";
    out->lengthSeconds = kTransitionSeconds;
    Image* image = &curtain;
    // Alpha rises in proportion to time and is clamped to 0..1: at 0.25 s of 0.5 s it is 0.5. The
    // captured image sits on the same object as the player, so the two exist together.
    out->tracks.push_back(
        [image](GameObject&, float t) { image->setAlpha(clamp01(t / kTransitionSeconds)); });
    auto& player = curtain.gameObject().addComponent<ClipPlayer>();
    player.addClip(out);
    menus_->TransitionAnim = &player;
}

} // namespace lf
