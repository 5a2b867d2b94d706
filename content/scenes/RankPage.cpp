/*
 * Builds the leaderboard page once, then refills it from the stored ladder whenever it is enabled.
 * build makes a fixed pool of row widgets, each holding the parts for every row kind, and connects
 * the drag scroller to layOut. refresh computes a new board, has fill switch each widget to its
 * row's kind, and asks the scroller for the player's row. layOut turns the scroller's offset into
 * row positions and hides rows that do not fit. Widget i stands for board row i throughout.
 */
#include "content/scenes/RankPage.hpp"

#include <algorithm>

#include "content/ContentData.hpp"
#include "content/scenes/RankScreens.hpp"
#include "content/ui/UiFactory.hpp"
#include "engine/core/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/rank/RankUIManager.hpp"
#include "game/ui/DragScroll.hpp"

namespace lf {

namespace {

// 44 units high against a pitch of 50, so 6 units stay free between rows.
constexpr Vec2 kRowSize{420, 44};
constexpr Color kBoard = RankPalette::board;
constexpr Color kRivalRow = RankPalette::rivalRow;
constexpr Color kGiftRow = RankPalette::giftRow;
constexpr Color kClaimedRow = RankPalette::claimedRow;
constexpr Color kFaint = RankPalette::faint;
constexpr Color kCoin{1, 0.8f, 0.2f, 1};
constexpr Color kDark{0.08f, 0.08f, 0.12f, 1};
// Room for every rank of the window and a gift row beside each.
constexpr size_t kRowCapacity = 2 * (2 * static_cast<size_t>(RankPage::kRowsEachSide) + 1);

} // namespace

// The order matters: refresh writes to the gift plate, the viewport and the scroller, so it runs
// after all three exist. A refresh from onEnable before screen_ is set returns early.
RankPage& RankPage::build(Transform& page, const RankUIManager& screen, const StageLook& look) {
    auto& view = page.gameObject().addComponent<RankPage>();
    view.screen_ = &screen;
    view.accent_ = look.accent;
    Engine& engine = page.gameObject().engine();
    UiFactory ui(engine, UiFactory::Captions::Translated);
    view.buildNextGift(page);

    // The board: a drag anywhere on it scrolls the rows, which show only while wholly inside it.
    Image& board = ui.panel(page, "Board", {0.5f, 0.5f}, {0, 0}, {460, 0}, kBoard, 18);
    board.gameObject().getComponent<RectTransform>()->stretch(40, 20, 40, 170);
    view.viewport_ = board.gameObject().getComponent<RectTransform>();
    GameObject& content = engine.createObject("Rows", &board.transform());
    content.addComponent<RectTransform>().stretch();
    for (size_t i = 0; i < kRowCapacity; ++i) {
        view.buildRow(content.transform());
    }
    view.scroll_ = &board.gameObject().addComponent<DragScroll>();
    view.scroll_->area = view.viewport_;
    // The callback must be in place before refresh, which never calls layOut itself and relies on
    // the scroller to report the offset.
    RankPage* self = &view;
    view.scroll_->onScrolled = [self](float offset) { self->layOut(offset); };
    view.refresh();
    return view;
}

// Both reward displays sit at the same spot on the plate; showNextGift switches on one of them.
void RankPage::buildNextGift(Transform& page) {
    UiFactory ui(engine(), UiFactory::Captions::Translated);
    Image& plate =
        UiFactory::passive(ui.panel(page, "NextGift", {0.5f, 1}, {0, -125}, {460, 60}, kGiftRow, 16));
    Transform& t = plate.transform();
    nextGift_ = &plate.gameObject();
    RankScreens::buildGiftBox(engine(), t, {-195, 0}, 36);
    ui.label(t, "Label", "NEXT GIFT", {0.5f, 0.5f}, {-95, 0}, {140, 40}, 20, kFaint).align = TextAlign::Left;
    nextGiftRank_ = &ui.text(t, "Rank", "", {0.5f, 0.5f}, {20, 0}, {110, 40}, 26);
    nextGiftRank_->bold = true;

    // Gift coins are counted as gems, as the rank screen's gift shows them.
    GameObject& coins = engine().createObject("CoinReward", &t);
    coins.addComponent<RectTransform>().place({0.5f, 0.5f}, {150, 0}, {140, 40});
    ui.icon(coins.transform(), "GemIcon", "icon:gem", {0, 0.5f}, {16, 0}, 30);
    coinRewardText_ = &ui.text(coins.transform(), "Text", "", {0, 0.5f}, {80, 0}, {100, 40}, 24);
    coinRewardText_->bold = true;
    coinReward_ = &coins;
    Text& character =
        ui.label(t, "CharacterReward", "RARE CHARACTER!", {0.5f, 0.5f}, {150, 0}, {160, 40}, 18, kCoin);
    character.bold = true;
    characterReward_ = &character.gameObject();
}

// The name, "You", gift and claimed parts overlap in the row, and fill shows at most one of them.
// Reusing widgets this way lets a refresh change a row's kind without creating objects.
void RankPage::buildRow(Transform& content) {
    UiFactory ui(engine(), UiFactory::Captions::Translated);
    RowView row;
    Image& back = UiFactory::passive(ui.panel(content, "Row", {0.5f, 1}, {0, 0}, kRowSize, kRivalRow, 10));
    Transform& t = back.transform();
    row.root = &back.gameObject();
    row.background = &back;
    row.rank = &ui.text(t, "Rank", "", {0.5f, 0.5f}, {-130, 0}, {130, 36}, 22);
    row.rank->align = TextAlign::Left;
    row.rank->bold = true;
    row.flag = &UiFactory::passive(ui.panel(t, "Flag", {0.5f, 0.5f}, {-42, 0}, {34, 22}, Color::white(), 4));
    row.name = &ui.text(t, "Name", "", {0.5f, 0.5f}, {92, 0}, {210, 36}, 22);
    row.name->align = TextAlign::Left;
    Text& you = ui.label(t, "You", "You", {0.5f, 0.5f}, {70, 0}, {240, 36}, 24, kDark);
    you.align = TextAlign::Left;
    you.bold = true;
    row.you = &you.gameObject();
    GameObject& gift = engine().createObject("Gift", &t);
    gift.addComponent<RectTransform>().stretch();
    RankScreens::buildGiftBox(engine(), gift.transform(), {-150, 0}, 30);
    ui.label(gift.transform(), "Label", "GIFT", {0.5f, 0.5f}, {20, 0}, {260, 36}, 22).bold = true;
    row.gift = &gift;
    Text& claimed = ui.label(t, "Claimed", "GIFT CLAIMED", {0.5f, 0.5f}, {20, 0}, {260, 36}, 22, kFaint);
    claimed.bold = true;
    row.claimed = &claimed.gameObject();
    // Both lists grow together, so one index means the same row in each.
    rows_.push_back(row);
    rowObjects_.push_back(row.root);
}

void RankPage::fill(RowView& view, const RankBoard::Row& row) const {
    using Kind = RankBoard::Row::Kind;
    bool gift = row.kind == Kind::Gift;
    bool player = row.kind == Kind::Player;
    view.background->color = player ? accent_ : gift ? (row.claimed ? kClaimedRow : kGiftRow) : kRivalRow;
    view.rank->text = gift ? "" : "#" + std::to_string(row.rank);
    view.rank->color = player ? kDark : Color::white();
    view.name->text = row.name;
    view.name->gameObject().setActive(row.kind == Kind::Rival);
    // The flag index must lie inside AllFlags; a rival with -1, for example, shows no flag instead
    // of reading outside the list.
    bool flagged =
        row.kind == Kind::Rival && row.flag >= 0 && static_cast<size_t>(row.flag) < screen_->AllFlags.size();
    view.flag->gameObject().setActive(flagged);
    if (flagged) {
        const RankFlag& flag = screen_->AllFlags[static_cast<size_t>(row.flag)];
        view.flag->color = flag.color;
        view.flag->sprite = flag.sprite;
    }
    view.you->setActive(player);
    view.gift->setActive(gift && !row.claimed);
    view.claimed->setActive(gift && row.claimed);
}

void RankPage::refresh() {
    if (!screen_) {
        return;
    }
    RankLadder ladder{screen_->giftedLeaderboard, screen_->GiftInterval, screen_->lastRewardedRank};
    PrefsStore& prefs = engine().prefs();
    int32_t rank = ladder.peek(prefs, screen_->playerRank);
    board_ = RankBoard::around(ladder, rank, kRowsEachSide, RankLadder::dueReward(prefs),
                               RankUIManager::kGiftCoins, static_cast<int>(screen_->AllFlags.size()));
    // Widgets past the end of the board keep their old content, but layOut hides them.
    for (size_t i = 0; i < rows_.size() && i < board_.rows.size(); ++i) {
        fill(rows_[i], board_.rows[i]);
    }
    showNextGift();
    // The player's row starts in the middle of the board; a drag moves it from there.
    float height = viewport_->rect().size().y;
    float content = kRowPitch * static_cast<float>(board_.rows.size());
    // Offset that brings the player's row to the middle. With row 13 and a height of 600 it is 50
    // * 13.5 - 300 = 375; layOut then puts the row's top at 5 + 650 - 375 = 280.
    float centred = kRowPitch * (static_cast<float>(board_.playerRow()) + 0.5f) - height * 0.5f;
    scroll_->minOffset = 0;
    // Zero when all rows fit. 25 rows on a height of 600 give 1250 - 600 + 10 = 660, which leaves
    // the last row's bottom at 589.
    scroll_->maxOffset = std::max(0.0f, content - height + 10);
    scroll_->scrollTo(centred);
}

// Rows show whole or not at all. At offset 0 and height 600, row 11 spans 555 to 599 and shows,
// while row 12 would start at 605 and is hidden.
void RankPage::layOut(float offset) {
    float height = viewport_->rect().size().y;
    for (size_t i = 0; i < rows_.size(); ++i) {
        float top = 5 + kRowPitch * static_cast<float>(i) - offset;
        bool inside = i < board_.rows.size() && top >= 0 && top + kRowSize.y <= height;
        rows_[i].root->setActive(inside);
        // The anchor is the board's top edge with y pointing up, so the row's centre lies at minus
        // its top minus half its height: -27 for row 0 at offset 0.
        rows_[i].root->getComponent<RectTransform>()->place({0.5f, 1}, {0, -top - kRowSize.y * 0.5f},
                                                            kRowSize);
    }
}

void RankPage::showNextGift() {
    const auto& gift = board_.nextGift;
    nextGift_->setActive(gift.has_value());
    // Without a next gift the plate is hidden, so its old texts can stay.
    if (!gift) {
        return;
    }
    nextGiftRank_->text = "#" + std::to_string(gift->rank);
    bool coins = gift->reward == RankLadder::Reward::Coins;
    coinReward_->setActive(coins);
    coinRewardText_->text = std::to_string(gift->coins);
    characterReward_->setActive(!coins);
}

} // namespace lf
