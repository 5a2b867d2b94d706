/*
 * Builds the interface of a ranked match from code: the opponent banner on the battle page, a rank
 * screen on each result panel that exists, and the versus screen on the canvas. Each builder
 * creates its objects, then stores pointers to them in a game component (SetOpponentInfo,
 * RankUIManager or RandomOpponent), which works with those parts at run time. Much of what is
 * switched on later starts hidden. Small helpers draw faces, gift boxes and rows from plain
 * panels, and the animations are functions of time held in clips. build ties it together and
 * returns the pointers the caller needs.
 */
#include "content/scenes/RankScreens.hpp"

#include <array>
#include <cmath>
#include <memory>

#include "content/ContentData.hpp"
#include "content/ui/UiFactory.hpp"
#include "engine/animation/AnimationClip.hpp"
#include "engine/animation/ClipPlayer.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/rank/PlayerRankInfo.hpp"
#include "game/rank/RandomOpponent.hpp"
#include "game/rank/RankRowClip.hpp"
#include "game/rank/RankUIManager.hpp"
#include "game/rank/SetOpponentInfo.hpp"

namespace lf {

namespace {

constexpr int kFaceCount = 6; // faces 0 to 2 are boys, 3 to 5 girls
constexpr Vec2 kRowSize{420, 44};
// The row area is 550 units high inside a board of 580, which leaves 15 units above and below.
constexpr float kRowsHalfHeight = 275;
constexpr float kBoardHalfHeight = 290;
constexpr float kVersusOutSeconds = 0.4f;
// The row colours come from the palette that RankPage also uses, so a change there alters both
// views.
constexpr Color kBoard = RankPalette::board;
constexpr Color kRivalRow = RankPalette::rivalRow;
constexpr Color kGiftRow = RankPalette::giftRow;
constexpr Color kClaimedRow = RankPalette::claimedRow;
constexpr Color kGiftBox{0.95f, 0.35f, 0.45f, 1};
constexpr Color kRibbon{1, 0.85f, 0.3f, 1};
constexpr Color kGem{0.5f, 0.85f, 1, 1};
constexpr Color kEye{0.1f, 0.1f, 0.14f, 1};
constexpr Color kFaint = RankPalette::faint;

constexpr std::array<Color, 3> kSkins{Color{0.98f, 0.84f, 0.7f}, Color{0.86f, 0.65f, 0.48f},
                                      Color{0.58f, 0.4f, 0.28f}};
constexpr std::array<Color, 5> kHair{Color{0.2f, 0.13f, 0.08f}, Color{0.85f, 0.65f, 0.25f},
                                     Color{0.55f, 0.2f, 0.1f}, Color{0.1f, 0.1f, 0.12f},
                                     Color{0.75f, 0.4f, 0.2f}};
constexpr std::array<Color, 10> kFlags{Color{0.85f, 0.15f, 0.2f},  Color{0.15f, 0.3f, 0.75f},
                                       Color{0.1f, 0.6f, 0.3f},    Color{0.98f, 0.82f, 0.15f},
                                       Color{0.95f, 0.95f, 0.95f}, Color{0.95f, 0.5f, 0.1f},
                                       Color{0.5f, 0.2f, 0.6f},    Color{0.1f, 0.65f, 0.7f},
                                       Color{0.1f, 0.1f, 0.1f},    Color{0.45f, 0.75f, 0.95f}};

// A face drawn from its index: skin and hair follow the index, girls' faces wear long hair.
GameObject& buildFace(UiFactory& ui, Transform& parent, int index, Vec2 position, float size) {
    // The remainders keep each index inside its table and pair the colours differently: face 0
    // gets skin 0 and hair 1, face 3 gets skin 0 and hair 2.
    Color skin = kSkins[index % kSkins.size()];
    Color hair = kHair[(index * 2 + 1) % kHair.size()];
    bool girl = index >= RandomOpponent::kFirstGirlFace;
    // A corner radius of half the size turns the square panel into a circle. The other parts are
    // its children, sized as fractions of it, so one face scales as a whole.
    Image& head = UiFactory::passive(ui.panel(parent, "Face " + std::to_string(index), {0.5f, 0.5f}, position,
                                              {size, size}, skin, size * 0.5f));
    Transform& h = head.transform();
    // Braids reach past the head: at size 150 they are 30 wide and centred 66 from the middle, so
    // they end at 81 while the head ends at 75.
    if (girl) {
        for (float side : {-1.0f, 1.0f}) {
            UiFactory::passive(ui.panel(h, "Braid", {0.5f, 0.5f}, {side * size * 0.44f, -size * 0.08f},
                                        {size * 0.2f, size * 0.7f}, hair, size * 0.1f));
        }
    }
    UiFactory::passive(ui.panel(h, "Hair", {0.5f, 0.5f}, {0, size * 0.33f},
                                {size * (girl ? 1.0f : 0.86f), size * 0.36f}, hair, size * 0.18f));
    for (float side : {-1.0f, 1.0f}) {
        UiFactory::passive(ui.panel(h, "Eye", {0.5f, 0.5f}, {side * size * 0.17f, size * 0.02f},
                                    {size * 0.11f, size * 0.11f}, kEye, size * 0.055f));
    }
    UiFactory::passive(ui.panel(h, "Mouth", {0.5f, 0.5f}, {0, -size * 0.22f}, {size * 0.3f, size * 0.07f},
                                Color{0.75f, 0.25f, 0.3f}, size * 0.035f));
    return head.gameObject();
}

void buildGiftBox(UiFactory& ui, Transform& parent, const std::string& name, Vec2 position, float size) {
    // size is the width and the height is 0.8 of it. The bow is anchored to the top edge, so at
    // size 30 the box is 30 by 24 and the bow's centre sits 1.5 above it.
    Image& box = UiFactory::passive(
        ui.panel(parent, name, {0.5f, 0.5f}, position, {size, size * 0.8f}, kGiftBox, size * 0.1f));
    UiFactory::passive(
        ui.panel(box.transform(), "Ribbon", {0.5f, 0.5f}, {0, 0}, {size * 0.18f, size * 0.8f}, kRibbon, 0));
    UiFactory::passive(ui.panel(box.transform(), "Bow", {0.5f, 1}, {0, size * 0.05f},
                                {size * 0.5f, size * 0.2f}, kRibbon, size * 0.1f));
}

// The parts every rank row shares: background, rank, flag and name.
PlayerRankInfo& buildRankRow(GameObject& row, Color background, Color textColor) {
    UiFactory ui(row.engine(), UiFactory::Captions::Translated);
    row.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, kRowSize);
    auto& image = row.addComponent<Image>();
    image.color = background;
    image.cornerRadius = 10;
    // Rows are only for show, so they must not catch presses.
    image.raycastTarget = false;
    // The component keeps direct pointers to the rank, flag and name made below, so code that
    // fills a row needs no search by object name.
    auto& info = row.addComponent<PlayerRankInfo>();
    Transform& t = row.transform();
    info.playerRank = &ui.text(t, "Rank", "#0", {0.5f, 0.5f}, {-140, 0}, {120, 36}, 22, textColor);
    info.playerRank->align = TextAlign::Left;
    info.playerRank->bold = true;
    info.flagImage =
        &UiFactory::passive(ui.panel(t, "Flag", {0.5f, 0.5f}, {-55, 0}, {34, 22}, Color::white(), 4));
    info.playerNameText = &ui.text(t, "Name", "", {0.5f, 0.5f}, {80, 0}, {200, 36}, 22, textColor);
    info.playerNameText->align = TextAlign::Left;
    return info;
}

// The template holds a function that builds the row on the object it is given. PlayerRankInfo is
// reached through the row afterwards, since the returned reference is dropped here.
Template rivalRowTemplate() {
    return {"RankRow", [](GameObject& row) { buildRankRow(row, kRivalRow, Color::white()); }};
}

// claimed is captured by value because the function runs after this call has returned. Gift rows
// carry no PlayerRankInfo, and only the unclaimed kind gets the "Gift" tag and a box.
Template giftRowTemplate(bool claimed) {
    return {claimed ? "GiftTakenRow" : "GiftRow", [claimed](GameObject& row) {
                UiFactory ui(row.engine(), UiFactory::Captions::Translated);
                row.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, kRowSize);
                auto& image = row.addComponent<Image>();
                image.color = claimed ? kClaimedRow : kGiftRow;
                image.cornerRadius = 10;
                image.raycastTarget = false;
                if (!claimed) {
                    row.setTag("Gift");
                    buildGiftBox(ui, row.transform(), "Box", {-150, 0}, 34);
                }
                ui.label(row.transform(), "Label", claimed ? "GIFT CLAIMED" : "GIFT", {0.5f, 0.5f}, {20, 0},
                         {260, 36}, 22, claimed ? kFaint : Color::white())
                    .bold = true;
            }};
}

// The copy is switched off at once, so it takes its place under the parent without showing.
GameObject& hiddenCopy(Engine& engine, const Template& tmpl, Transform& parent) {
    GameObject& copy = engine.instantiate(tmpl, &parent);
    copy.setActive(false);
    return copy;
}

// Uses the shared row parts with dark text on the accent colour. The flag gets a plain light
// colour here in place of one from kFlags.
GameObject& buildPlayerRow(Engine& engine, Transform& rows, const StageLook& look) {
    GameObject& row = engine.createObject("PlayerRow", &rows);
    PlayerRankInfo& info = buildRankRow(row, look.accent, Color{0.1f, 0.08f, 0.05f, 1});
    info.flagImage->color = Color{0.95f, 0.95f, 0.95f};
    info.playerNameText->bold = true;
    UiFactory ui(engine, UiFactory::Captions::Translated);
    // The box sits under its own object so that one switch shows or hides box, ribbon and bow
    // together.
    GameObject& icon = engine.createObject("GiftIcon", &row.transform());
    icon.addComponent<RectTransform>().place({0.5f, 0.5f}, {180, 0}, {36, 36});
    buildGiftBox(ui, icon.transform(), "Box", {0, 0}, 30);
    icon.setActive(false);
    info.GiftIcon = &icon;
    return row;
}

std::shared_ptr<AnimationClip> shakeClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Shake";
    clip->lengthSeconds = 0.5f;
    clip->loop = true;
    clip->tracks.push_back([](GameObject& o, float t) {
        // Width and height change in opposite ways, so the area stays the same: at 0.125 seconds
        // the width is 1.08 and the height about 0.93. One full wave fits the clip's length, so
        // the loop repeats without a jump.
        float s = 1 + 0.08f * std::sin(2 * kPi * t / 0.5f);
        o.transform().setLocalScale({s, 1 / s, 1});
    });
    return clip;
}

// The coins burst out of the reward display and fade on their way to the counter.
std::shared_ptr<AnimationClip> burstClip(int coins) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Burst";
    clip->lengthSeconds = 1.2f;
    clip->tracks.push_back([coins](GameObject& o, float t) {
        float k = clamp01(t / 1.2f);
        // Fast at first, then slowing. Halfway through, k is 0.5 and out is 0.75, so a coin is 105
        // units from the start point, plus a rise of 30.
        float out = 1 - (1 - k) * (1 - k);
        // The child count is checked too, so a parent with fewer coins than the clip expects is
        // not read past its end.
        for (int i = 0; i < coins && i < o.transform().childCount(); ++i) {
            GameObject& coin = o.transform().child(i)->gameObject();
            float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(coins);
            auto* rt = coin.getComponent<RectTransform>();
            auto* image = coin.getComponent<Image>();
            if (rt) {
                rt->anchoredPosition = Vec2{std::cos(angle), std::sin(angle)} * (140 * out) + Vec2{0, 60 * k};
            }
            if (image) {
                // Fully visible until k is 0.6, half faded at 0.8 and gone at 1. Position and
                // alpha depend on t alone, so playing from 0 again resets both.
                image->setAlpha(1 - clamp01((k - 0.6f) / 0.4f));
            }
        }
    });
    return clip;
}

// The opening box, the character and the coins share the card's centre. They are separate objects,
// handed to RankUIManager at the end so that it can switch them one by one.
void buildGiftPopup(Engine& engine, Transform& screen, RankUIManager& rank, const StageLook& look) {
    UiFactory ui(engine, UiFactory::Captions::Translated);
    Image& popup = ui.fullPanel(screen, "GiftPanel", Color{0, 0, 0, 0.8f});
    Image& card = ui.panel(popup.transform(), "Card", {0.5f, 0.5f}, {0, 0}, {400, 420}, kBoard, 24);
    Transform& c = card.transform();
    ui.label(c, "Title", "RANK GIFT!", {0.5f, 1}, {0, -50}, {360, 60}, 40, look.accent).bold = true;

    GameObject& opening = engine.createObject("GiftAnimation", &c);
    opening.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, -10}, {160, 160});
    buildGiftBox(ui, opening.transform(), "Box", {0, 0}, 150);
    auto& shake = opening.addComponent<ClipPlayer>();
    shake.addClip(shakeClip());
    // This name must match the one set in shakeClip, as "Burst" below must match burstClip.
    shake.playAutomatically = "Shake";

    GameObject& character = engine.createObject("RareCharacterReward", &c);
    character.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, -10}, {360, 260});
    // Index 6 lies just past the opponents' faces 0 to 5, so the reward has a look of its own:
    // long hair, skin 0 and hair 3, a pair none of the six uses.
    buildFace(ui, character.transform(), kFaceCount, {0, 30}, 150);
    ui.label(character.transform(), "Caption", "RARE CHARACTER!", {0.5f, 0.5f}, {0, -90}, {360, 50}, 32)
        .bold = true;

    GameObject& coins = engine.createObject("CoinReward", &c);
    coins.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, -10}, {360, 260});
    // Gift coins are counted as gems, so the gift shows gems.
    ui.icon(coins.transform(), "Coin", "icon:gem", {0.5f, 0.5f}, {0, 40}, 120);
    Text& amount = ui.text(coins.transform(), "Amount", "+200", {0.5f, 0.5f}, {0, -80}, {300, 60}, 44, kGem);
    amount.bold = true;

    constexpr int kFlyingCoins = 8;
    GameObject& flying = engine.createObject("AnimatedCoins", &c);
    flying.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 40}, {40, 40});
    for (int i = 0; i < kFlyingCoins; ++i) {
        ui.icon(flying.transform(), "FlyingCoin", "icon:gem", {0.5f, 0.5f}, {0, 0}, 30);
    }
    auto& burst = flying.addComponent<ClipPlayer>();
    // The clip gets the same count as the loop above, so eight coins spread evenly, 45 degrees
    // apart.
    burst.addClip(burstClip(kFlyingCoins));
    burst.playAutomatically = "Burst";

    // The parts are switched off as well as the popup, so turning on the popup alone shows just
    // the card and its title.
    for (GameObject* o : {&opening, &character, &coins, &flying, &popup.gameObject()}) {
        o->setActive(false);
    }
    rank.GiftPanel = &popup.gameObject();
    rank.GiftAnimationObject = &opening;
    rank.RareCharacterRewardParent = &character;
    rank.CoinRewardParent = &coins;
    rank.AnimatedCoinParent = &flying;
    rank.coinRewardText = &amount;
}

std::shared_ptr<AnimationClip> versusOutClip(RectTransform& panel) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "VSPanelOut";
    clip->lengthSeconds = kVersusOutSeconds;
    // The clip moves this panel and ignores the object it plays on. It keeps a plain pointer, so
    // the panel has to live as long as the clip can play.
    RectTransform* moved = &panel;
    clip->tracks.push_back([moved](GameObject&, float t) {
        float k = clamp01(t / kVersusOutSeconds);
        // The square makes the panel start slowly and speed up: at 0.2 of the 0.4 seconds it has
        // risen a quarter of the canvas reference height, at the end the whole of it.
        moved->anchoredPosition.y = Canvas::kReferenceSize.y * k * k;
        if (k >= 1) {
            // Gone off the top: stop it catching the presses meant for the run.
            moved->gameObject().setActive(false);
        }
    });
    return clip;
}

} // namespace

void RankScreens::buildGiftBox(Engine& engine, Transform& parent, Vec2 position, float size) {
    UiFactory ui(engine);
    // The lf:: is needed: inside this member the plain name finds RankScreens::buildGiftBox, which
    // hides the helper with the same name.
    lf::buildGiftBox(ui, parent, "GiftBox", position, size);
}

// The rank screens depend on the menus: without a result panel, the matching rank and button
// pointers in the result are not set here.
RankScreens::Built RankScreens::build(Engine& engine, Transform& canvas, Transform& battlePage,
                                      UIManager& menus, GameManager& game, const StageLook& look) {
    Built built;
    built.banner = &buildBanner(engine, battlePage, look);
    // The button actions keep this pointer after build returns, so the game manager must outlive
    // both rank screens.
    GameManager* manager = &game;
    if (menus.levelCompletePanel) {
        built.levelCompleteRank =
            // The win already moved the stored stage on: the next match only restarts.
            &buildRankScreen(engine, menus.levelCompletePanel->transform(), look,
                             [manager] { manager->Restart(); });
        // front() is valid because buildRankScreen adds its button to the list before it returns.
        built.levelCompleteNextMatch =
            built.levelCompleteRank->nextMatchButton.front()->getComponent<Button>();
    }
    if (menus.gameOverPanel) {
        built.gameOverRank = &buildRankScreen(engine, menus.gameOverPanel->transform(), look,
                                              [manager] { manager->Restart(); });
        built.gameOverNextMatch = built.gameOverRank->nextMatchButton.front()->getComponent<Button>();
    }
    built.versus = &buildVersus(engine, canvas, look);
    // The name must stay the same as in buildVersus; if the search fails, versusPanel is not set.
    if (Transform* panel = built.versus->transform().find("VersusPanel")) {
        built.versusPanel = &panel->gameObject();
    }
    return built;
}

// The component sits on the root and only the panel inside is hidden, so the banner's own object
// stays active while nothing shows.
SetOpponentInfo& RankScreens::buildBanner(Engine& engine, Transform& parent, const StageLook& look) {
    UiFactory ui(engine, UiFactory::Captions::Translated);
    GameObject& root = engine.createObject("OpponentBanner", &parent);
    root.addComponent<RectTransform>().stretch();
    auto& banner = root.addComponent<SetOpponentInfo>();

    Image& panel = UiFactory::passive(ui.panel(root.transform(), "OpponentInfoPanel", {0.5f, 1}, {0, -122},
                                               {300, 56}, Color{0.05f, 0.06f, 0.12f, 0.8f}, 28));
    Transform& p = panel.transform();
    ui.label(p, "Versus", "VS", {0.5f, 0.5f}, {-118, 0}, {44, 40}, 22, look.accent).bold = true;
    // All six faces lie on the same spot, hidden. They are added in index order, as in
    // buildVersus, so one index means the same face in both lists.
    for (int i = 0; i < kFaceCount; ++i) {
        GameObject& face = buildFace(ui, p, i, {-70, 0}, 42);
        face.setActive(false);
        banner.AiFacesInGame.push_back(&face);
    }
    banner.opponentNameTextInGame = &ui.text(p, "OpponentName", "", {0.5f, 0.5f}, {42, 0}, {160, 40}, 24);
    banner.opponentNameTextInGame->align = TextAlign::Left;
    banner.opponentNameTextInGame->bold = true;
    panel.gameObject().setActive(false);
    banner.OpponentInfoPanelInGame = &panel.gameObject();
    return banner;
}

RandomOpponent& RankScreens::buildVersus(Engine& engine, Transform& canvas, const StageLook& look) {
    UiFactory ui(engine, UiFactory::Captions::Translated);
    GameObject& root = engine.createObject("VersusScreen", &canvas);
    root.addComponent<RectTransform>().stretch();
    auto& versus = root.addComponent<RandomOpponent>();

    Image& panel = ui.fullPanel(root.transform(), "VersusPanel", Color{0.06f, 0.08f, 0.16f, 0.97f});
    Transform& p = panel.transform();
    ui.label(p, "Title", "RANKED MATCH", {0.5f, 0.5f}, {0, 300}, {480, 60}, 40, look.accent).bold = true;
    ui.label(p, "Versus", "VS", {0.5f, 0.5f}, {0, 40}, {140, 120}, 96).bold = true;

    // The player has a single face, number 0, which stays visible, while the opponent's six start
    // hidden.
    GameObject& you = buildFace(ui, p, 0, {-140, 40}, 150);
    versus.playerFaces.push_back(&you);
    ui.label(p, "PlayerName", "You", {0.5f, 0.5f}, {-140, -80}, {220, 50}, 32).bold = true;

    for (int i = 0; i < kFaceCount; ++i) {
        GameObject& face = buildFace(ui, p, i, {140, 40}, 150);
        face.setActive(false);
        versus.AIfaces.push_back(&face);
    }
    versus.opponentNameText = &ui.text(p, "OpponentName", "", {0.5f, 0.5f}, {140, -80}, {220, 50}, 32);
    versus.opponentNameText->bold = true;
    versus.searchingText = &ui.label(p, "SearchingText", "SEARCHING FOR AN OPPONENT...", {0.5f, 0.5f},
                                     {0, -250}, {500, 50}, 28, kFaint);

    // The player sits on the root, not on the panel, because the clip switches the panel off when
    // it ends. No clip is set to play automatically; RandomOpponent receives the player instead.
    auto& animation = root.addComponent<ClipPlayer>();
    animation.addClip(versusOutClip(*panel.gameObject().getComponent<RectTransform>()));
    versus.VSPanelAnimation = &animation;
    return versus;
}

// Fills in a RankUIManager step by step: flags, texts, row templates with their hidden copies, the
// player's row, the button and the gift popup. nextMatch is what the button runs.
RankUIManager& RankScreens::buildRankScreen(Engine& engine, Transform& panel, const StageLook& look,
                                            std::function<void()> nextMatch) {
    UiFactory ui(engine, UiFactory::Captions::Translated);
    GameObject& root = engine.createObject("RankScreen", &panel);
    root.addComponent<RectTransform>().stretch();
    auto& rank = root.addComponent<RankUIManager>();
    rank.giftedLeaderboard = true;
    // A flag's place in this list is its index, which RankPage also uses to look it up, so
    // reordering kFlags changes the colour that an index shows.
    for (Color flag : kFlags) {
        rank.AllFlags.push_back({flag, {}});
    }

    rank.updateRankText =
        &ui.text(root.transform(), "RankChange", "+0", {0.5f, 0.5f}, {0, 330}, {300, 56}, 40, look.accent);
    rank.updateRankText->bold = true;

    Image& board = UiFactory::passive(ui.panel(root.transform(), "RankBoard", {0.5f, 0.5f}, {0, -10},
                                               {kRowSize.x + 40, kBoardHalfHeight * 2}, kBoard, 20));
    GameObject& rows = engine.createObject("RankRows", &board.transform());
    rows.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {kRowSize.x, kRowsHalfHeight * 2});

    // The templates are set before the copies, since hiddenCopy builds from them. RankUIManager
    // receives both: the template and one hidden object of each kind.
    rank.fakeInfoPanelTemplate = rivalRowTemplate();
    rank.giftPanelTemplate = giftRowTemplate(false);
    rank.giftTakenPanelTemplate = giftRowTemplate(true);
    rank.fakeInfoPanelObject = &hiddenCopy(engine, rank.fakeInfoPanelTemplate, rows.transform());
    rank.giftPanelObject = &hiddenCopy(engine, rank.giftPanelTemplate, rows.transform());
    rank.giftTakenPanelObject = &hiddenCopy(engine, rank.giftTakenPanelTemplate, rows.transform());
    rank.playerInfoPanel = &buildPlayerRow(engine, rows.transform(), look);
    // The limit below is 290 - 22 = 268: a row whose centre is that far from the middle just
    // touches the board's edge.
    auto& clip = rows.addComponent<RankRowClip>();
    clip.keep = rank.playerInfoPanel;
    // Any row that fits on the board shows.
    clip.visibleHalfHeight = kBoardHalfHeight - kRowSize.y * 0.5f;

    Button& next = ui.button(root.transform(), "NextMatchButton", "NEXT MATCH", {0.5f, 0.5f}, {0, -380},
                             {300, 90}, look.accent, {});
    // The press handler needs the button itself, so it is added after the button exists and an
    // empty action is passed above.
    Button* buttonRef = &next;
    // A second press would raise the stage twice.
    next.onClick.addListener([buttonRef, action = std::move(nextMatch)] {
        buttonRef->interactable = false;
        // Calling an empty std::function throws, so a screen built without an action only disables
        // its button.
        if (action) {
            action();
        }
    });
    // Hidden until needed; RankUIManager gets the object through its list.
    next.gameObject().setActive(false);
    rank.nextMatchButton.push_back(&next.gameObject());

    // Built last, so the popup comes after the board and the button among the screen's children.
    buildGiftPopup(engine, root.transform(), rank, look);
    return rank;
}

} // namespace lf
