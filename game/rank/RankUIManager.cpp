#include "game/rank/RankUIManager.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/Random.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/storage/StoredCount.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageRun.hpp"
#include "game/rank/PlayerRankInfo.hpp"
#include "game/rank/RankLadder.hpp"
#include "game/rank/RankRowClip.hpp"
#include "kit/i18n/I18nManager.hpp"

namespace lf {

namespace {

constexpr int kRowsEachSide = 5;
// The board's outermost slots; rows leave beyond them.
constexpr float kRemovalHeight = kRowsEachSide * 50.0f;
constexpr float kStartSpeed = 200;
constexpr float kCruiseSpeed = 1700;
constexpr float kShiftSpeed = 100;
constexpr Vec3 kGrownScale{1.3f, 1.3f, 1};
constexpr float kAlignShare = 0.35f;
constexpr int kMostFilledRows = 40;
constexpr const char* kPlayerName = "You";
constexpr const char* kStillFirst = "STILL #1";

PlayerRankInfo* record(const RectTransform* row) {
    return row ? row->gameObject().getComponent<PlayerRankInfo>() : nullptr;
}

bool contains(const std::vector<RectTransform*>& rows, const RectTransform* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

void setShown(GameObject* object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

std::string signedChange(int32_t change) {
    return change >= 0 ? "+" + std::to_string(change) : std::to_string(change);
}

} // namespace

// What one scroll keeps for itself beside the manager's rows.
struct RankUIManager::ScrollState {
    bool upward = true;
    float speed = kStartSpeed;
    int32_t target = 0;
    float timer = 0;
};

RankUIManager* RankUIManager::instance = nullptr;

void RankUIManager::onCreate() {
    instance = this;
}

void RankUIManager::onDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

void RankUIManager::onStart() {
    if (fakeInfoPanelObject && fakeInfoPanelObject->transform().parent()) {
        GameObject& container = fakeInfoPanelObject->transform().parent()->gameObject();
        rowContainer_ = container.getComponent<RectTransform>();
        rowClip_ = container.getComponent<RankRowClip>();
        containerBase_ = rowContainer_ ? rowContainer_->anchoredPosition : Vec2{};
    }
    layOut();
}

void RankUIManager::layOut() {
    if (GameManager::instance) {
        updateRank = GameManager::instance->updatePlayerRank;
    }
    RankLadder stored = ladder();
    playerRank = stored.load(engine().prefs(), playerRank);
    lastRewardedRank = stored.lastRewardedRank;
    // The run stored its new rank when it ended: the screen starts from where the run began.
    if (StageRun::instance && StageRun::instance->outcome()) {
        playerRank = StageRun::instance->outcome()->rankBefore;
    }

    playerInfoPanels.clear();
    UpperRectTransforms.clear();
    LowerRectTransforms.clear();
    referenceRectTransform =
        fakeInfoPanelObject ? fakeInfoPanelObject->getComponent<RectTransform>() : nullptr;
    playerRankInfo = playerInfoPanel ? playerInfoPanel->getComponent<PlayerRankInfo>() : nullptr;

    int slotsAbove = 0;
    for (int k = 1; k <= kRowsEachSide; ++k) {
        bool gift = InstantiatePanel(playerRank - k, (slotsAbove + 1) * kRowPitch, false);
        slotsAbove += gift ? 2 : 1;
    }
    upperLastPanelTransform = playerInfoPanels.empty() ? nullptr : playerInfoPanels.back();

    int slotsBelow = 0;
    if (ladder().giftBesidePlayer(playerRank)) {
        InstantiateGiftPanel(playerRank, -kRowPitch, false);
        slotsBelow = 1;
    }
    for (int k = 1; k <= kRowsEachSide; ++k) {
        bool gift =
            InstantiatePanel(StoredCount::add(playerRank, k, RankLadder::kTopRank, RankLadder::kLowestRank),
                             -(slotsBelow + 1) * kRowPitch, false);
        slotsBelow += gift ? 2 : 1;
    }
    lowerLastPanelTransform = playerInfoPanels.empty() ? nullptr : playerInfoPanels.back();

    setPlayerRow(playerRank);
    restingRank_ = playerRank;
    fillBoard();
    UpdatePlayerRank(updateRank);
}

float RankUIManager::viewOffset() const {
    return rowContainer_ ? rowContainer_->anchoredPosition.y - containerBase_.y : 0;
}

bool RankUIManager::columnAtTop() const {
    RectTransform* top = edgeRow(true);
    if (const PlayerRankInfo* info = record(top); info && info->Rank == kTopRank) {
        return true;
    }
    return (!top || top->anchoredPosition.y <= 0) && restingRank_ == kTopRank;
}

float RankUIManager::viewOffsetForColumn() const {
    // Nobody ranks above first place: rather than leave the board's top slots empty, the column is
    // raised until its top row (the first rank, or the player at first place) stands on top.
    if (!topOfLadder_) {
        return 0;
    }
    RectTransform* top = edgeRow(true);
    float y = top ? std::max(top->anchoredPosition.y, 0.0f) : 0;
    return std::max(0.0f, kRemovalHeight - y);
}

void RankUIManager::updateView(bool recheckTop) {
    // A loss scroll adds no rows above, so a column that starts at the top keeps it while its rows
    // rise, until they fill the board.
    if (recheckTop) {
        topOfLadder_ = columnAtTop();
    }
    float offset = viewOffsetForColumn();
    if (rowContainer_) {
        rowContainer_->anchoredPosition = containerBase_ + Vec2{0, offset};
    }
    if (rowClip_) {
        rowClip_->bandCentre = -offset;
        rowClip_->clip();
    }
}

RectTransform* RankUIManager::edgeRow(bool top) const {
    RectTransform* edge = nullptr;
    for (RectTransform* row : playerInfoPanels) {
        float y = row->anchoredPosition.y;
        if (!edge || (top ? y > edge->anchoredPosition.y : y < edge->anchoredPosition.y)) {
            edge = row;
        }
    }
    return edge;
}

int32_t RankUIManager::rankNextTo(const RectTransform* row, bool above) const {
    if (const PlayerRankInfo* info = record(row)) {
        return info->Rank;
    }
    // A gift row has no rank of its own: it stands right below the row of its gift rank.
    float y = row->anchoredPosition.y;
    int32_t rank = playerRank;
    float nearest = std::abs(playerRowPosition().y - y);
    for (const RectTransform* other : playerInfoPanels) {
        const PlayerRankInfo* info = record(other);
        float gap = other->anchoredPosition.y - y;
        if (info && (above ? gap > 0 : gap < 0) && std::abs(gap) < nearest) {
            nearest = std::abs(gap);
            rank = info->Rank;
        }
    }
    return rank;
}

bool RankUIManager::fillAbove(float high) {
    RectTransform* top = edgeRow(true);
    float y = top && top->anchoredPosition.y > 0 ? top->anchoredPosition.y : 0;
    if (y + kRowPitch > high + 0.5f) {
        return false;
    }
    bool gift = top && y > 0 && !record(top);
    int32_t rank = (top && y > 0 ? rankNextTo(top, false) : playerRank) - 1;
    if (rank < kTopRank) {
        return false;
    }
    Random own(RankLadder::rivalSeed(rank));
    draws_ = &own;
    size_t before = playerInfoPanels.size();
    // A gift row at the top already stands for its rank's gift: only the rival row above it is due.
    InstantiatePanel(rank, y + kRowPitch, false, !gift);
    draws_ = nullptr;
    if (RectTransform* added = edgeRow(true); playerInfoPanels.size() > before) {
        upperLastPanelTransform = added;
        upperLastAddedPanelScore = rank;
        return true;
    }
    return false;
}

bool RankUIManager::fillBelow(float low) {
    RectTransform* bottom = edgeRow(false);
    float y = bottom && bottom->anchoredPosition.y < 0 ? bottom->anchoredPosition.y : 0;
    if (y - kRowPitch < low - 0.5f) {
        return false;
    }
    int32_t rank = (bottom && y < 0 ? rankNextTo(bottom, true) : playerRank) + 1;
    if (record(bottom) && y < 0 && ladder().giftBelowRival(rank - 1)) {
        // The bottom rival's gift row went off the board with the rows below it.
        InstantiateGiftPanel(rank - 1, y - kRowPitch, false);
        lowerLastPanelTransform = edgeRow(false);
        return true;
    }
    Random own(RankLadder::rivalSeed(rank));
    draws_ = &own;
    size_t before = playerInfoPanels.size();
    InstantiatePanel(rank, y - kRowPitch, false);
    draws_ = nullptr;
    if (playerInfoPanels.size() == before) {
        return false;
    }
    lowerLastPanelTransform = edgeRow(false);
    lowerLastAddedPanelScore = rank;
    return true;
}

void RankUIManager::fillBoard() {
    // The top first: how far the column is raised depends on whether the first rank is on it.
    for (int i = 0; i < kMostFilledRows && fillAbove(kRemovalHeight); ++i) {
    }
    topOfLadder_ = columnAtTop();
    float low = -kRemovalHeight - viewOffsetForColumn();
    for (int i = 0; i < kMostFilledRows && fillBelow(low); ++i) {
    }
    updateView();
}

RankLadder RankUIManager::ladder() const {
    return {giftedLeaderboard, GiftInterval, lastRewardedRank};
}

RectTransform* RankUIManager::placeRow(const Template& tmpl, GameObject* original, float pos) {
    if (!tmpl || !original) {
        return nullptr;
    }
    GameObject& clone = engine().instantiate(tmpl, original->transform().parent());
    auto* row = clone.getComponent<RectTransform>();
    if (!row) {
        clone.destroy();
        return nullptr;
    }
    Vec2 slot = referenceRectTransform ? referenceRectTransform->anchoredPosition : Vec2{};
    row->anchoredPosition = slot + Vec2{0, pos};
    playerInfoPanels.push_back(row);
    clone.setActive(true);
    return row;
}

void RankUIManager::sortIntoSide(RectTransform& row) {
    if (row.anchoredPosition.y > 0) {
        UpperRectTransforms.push_back(&row);
    } else if (row.anchoredPosition.y < 0) {
        LowerRectTransforms.push_back(&row);
    }
}

bool RankUIManager::InstantiatePanel(int32_t rank, float pos, bool setUpperAndLowerRef, bool giftBeside) {
    if (rank < kTopRank) {
        return false;
    }
    bool giftAbove = giftBeside && pos > 0 && ladder().giftAboveRival(rank);
    // A gift row moves the stacking anchors only when its rival row does: during the layout a gift
    // below the player would otherwise become the anchor the upward scroll stacks new rows on.
    if (giftAbove) {
        // The gift takes the slot nearer the player; the rival moves one slot further up.
        InstantiateGiftPanel(rank, pos, setUpperAndLowerRef);
        pos += kRowPitch;
    }
    RectTransform* row = placeRow(fakeInfoPanelTemplate, fakeInfoPanelObject, pos);
    if (!row) {
        return giftAbove;
    }
    if (PlayerRankInfo* info = record(row)) {
        // Name before flag: the draws come in this order.
        std::string name = GetName();
        const RankFlag* flag = GetFlag();
        info->SetPlayerRankAndName(rank, name, flag);
    }
    if (pos > 0) {
        upperLastAddedPanelScore = rank;
    } else {
        lowerLastAddedPanelScore = rank;
    }
    if (setUpperAndLowerRef) {
        upperLastPanelTransform = row;
        lowerLastPanelTransform = row;
    }
    sortIntoSide(*row);
    bool giftBelow = giftBeside && pos < 0 && ladder().giftBelowRival(rank);
    if (giftBelow) {
        InstantiateGiftPanel(rank, pos - kRowPitch, setUpperAndLowerRef);
    }
    return giftAbove || giftBelow;
}

void RankUIManager::InstantiateGiftPanel(int32_t rank, float pos, bool setUpperAndLowerRef) {
    bool unclaimed = ladder().unclaimed(rank, pos > 0);
    RectTransform* row =
        placeRow(unclaimed ? giftPanelTemplate : giftTakenPanelTemplate, giftPanelObject, pos);
    if (!row) {
        return;
    }
    if (setUpperAndLowerRef) {
        upperLastPanelTransform = row;
        lowerLastPanelTransform = row;
    }
    sortIntoSide(*row);
}

std::string RankUIManager::GetName() {
    return RankLadder::drawName(draws_ ? *draws_ : engine().random());
}

const RankFlag* RankUIManager::GetFlag() {
    int index = RankLadder::drawFlag(draws_ ? *draws_ : engine().random(), static_cast<int>(AllFlags.size()));
    return index < 0 ? nullptr : &AllFlags[static_cast<size_t>(index)];
}

void RankUIManager::setPlayerRow(int32_t rank) {
    if (playerRankInfo) {
        playerRankInfo->SetPlayerRankAndName(rank, kPlayerName, nullptr);
    }
}

void RankUIManager::UpdatePlayerRank(int32_t var) {
    ++changesUnderway_;
    startSequence(RankChange(var));
}

void RankUIManager::writeChange(int32_t var) {
    if (!updateRankText) {
        return;
    }
    // The places really climbed or lost: a win near the top stops at first place.
    int32_t change = playerRank - RankLadder::target(playerRank, var);
    bool stillFirst = var >= 0 && change == 0 && playerRank == kTopRank;
    updateRankText->text = stillFirst ? I18nManager::Translate(kStillFirst) : signedChange(change);
}

Sequence RankUIManager::RankChange(int32_t var) {
    // Two scrolls on the same rows would tear the list apart: a later change waits its turn.
    while (scrolling_) {
        co_await waitUntil([this] { return !scrolling_; });
    }
    writeChange(var);
    scrolling_ = true;
    giftPassed_ = false;
    Sequence scroll = var >= 0 ? ScrollUpAnimation(-var) : ScrollDownAnimation(-var);
    co_await scroll;
    Sequence reward = CheckReward();
    co_await reward;
    ActiveNextMatchButton();
    scrolling_ = false;
    --changesUnderway_;
}

void RankUIManager::UpdateRank() {
    showAll(RankRewardBtton, false);
    showAll(NoThanksRankReward, false);
    UpdatePlayerRank(updateRank);
}

void RankUIManager::ActiveNextMatchButton() {
    showAll(nextMatchButton, true);
}

void RankUIManager::showAll(const std::vector<GameObject*>& objects, bool shown) {
    for (GameObject* o : objects) {
        setShown(o, shown);
    }
}

Sequence RankUIManager::ScrollUpAnimation(int32_t change) {
    return ScrollAnimation(change, true);
}

Sequence RankUIManager::ScrollDownAnimation(int32_t change) {
    return ScrollAnimation(change, false);
}

Sequence RankUIManager::ScrollAnimation(int32_t change, bool upward) {
    ScrollState s;
    s.upward = upward;

    setPlayerRow(playerRank);
    co_await waitSeconds(2);

    s.speed = kStartSpeed;
    s.target = RankLadder::target(playerRank, -change);
    // Stored before anything moves, so leaving mid-scroll keeps the new rank (a run's end has
    // stored it already).
    RankLadder::storeRank(engine().prefs(), s.target);
    co_await endOfFrame();

    while (!growPlayerRow()) {
        co_await endOfFrame();
    }
    s.timer = 0;
    removedPanel = nullptr;
    co_await endOfFrame();

    Vec2 settleAt = playerRowPosition();
    if (s.target != playerRank) {
        // The last rival seen starts as the player's own rank, so a gift row next to the player
        // cannot fake an arrival.
        rankOfPanelNearToPlayer = playerRank;
        overtakenRows_.clear();
        while (true) {
            moveRows(s);
            int32_t nearest = nearestRank(upward);
            if (arrived(s, nearest)) {
                break;
            }
            approachSpeed(s, nearest);
            if (upward) {
                markGift();
            }
            if (removedPanel) {
                recycleRow(upward);
                updateView(upward);
            }
            countRank(s);
            removedPanel = nullptr;
            co_await endOfFrame();
        }
        playerRank = s.target;
        restingRank_ = s.target;
        updateView();
        // The arrival stops the rows wherever the last frame left them: during the pause they glide
        // onto whole slots, so the shift opens the player's slot exactly and the board stays full.
        double pauseEnds = engine().time().time + 1;
        float align = alignment(upward);
        std::vector<Vec2> from;
        for (const RectTransform* row : playerInfoPanels) {
            from.push_back(row->anchoredPosition);
        }
        for (float done = 0; done < 1;) {
            done = 1 - done < 0.01f ? 1 : done + (1 - done) * kAlignShare;
            moveColumn(from, align * done);
            co_await endOfFrame();
        }
        beginShift(s);
        co_await waitSeconds(std::max(0.0, pauseEnds - engine().time().time));
        co_await endOfFrame();

        while (!shiftRows()) {
            updateView();
            co_await endOfFrame();
        }
        setPlayerRow(s.target);
        fillBoard();
        settleAt = settlePosition(upward);
        co_await endOfFrame();
    }

    while (!settlePlayerRow(settleAt)) {
        co_await endOfFrame();
    }
    updateView();
    if (!upward) {
        engine().log().info("Continue");
    }
}

float RankUIManager::alignment(bool upward) const {
    if (!upward) {
        // The rival holding the new rank comes up under the player, who takes its place.
        return LowerRectTransforms.empty() ? 0 : -LowerRectTransforms.front()->anchoredPosition.y;
    }
    if (!UpperRectTransforms.empty()) {
        return kRowPitch - UpperRectTransforms.front()->anchoredPosition.y;
    }
    // First place: the highest rival comes up under the player, who goes ahead of it.
    RectTransform* top = edgeRow(true);
    return top ? -top->anchoredPosition.y : 0;
}

void RankUIManager::moveColumn(const std::vector<Vec2>& from, float by) {
    for (size_t i = 0; i < playerInfoPanels.size() && i < from.size(); ++i) {
        playerInfoPanels[i]->anchoredPosition = from[i] + Vec2{0, by};
    }
    updateView();
}

bool RankUIManager::growPlayerRow() {
    if (!playerInfoPanel) {
        return true;
    }
    Transform& t = playerInfoPanel->transform();
    t.setLocalScale(lerpUnclamped(t.localScale(), kGrownScale, 0.1f));
    return kGrownScale.x - t.localScale().x < 0.1f;
}

bool RankUIManager::settlePlayerRow(Vec2 target) {
    if (!playerInfoPanel) {
        return true;
    }
    Transform& t = playerInfoPanel->transform();
    t.setLocalScale(lerpUnclamped(t.localScale(), Vec3::one(), 0.1f));
    auto* rt = playerInfoPanel->getComponent<RectTransform>();
    if (rt) {
        rt->anchoredPosition = rt->anchoredPosition + (target - rt->anchoredPosition) * 0.5f;
    }
    if (t.localScale().x - 1 >= 0.03f) {
        return false;
    }
    // Close enough to look settled: finish exactly so the row keeps its true size.
    t.setLocalScale(Vec3::one());
    if (rt) {
        rt->anchoredPosition = target;
    }
    return true;
}

void RankUIManager::moveRows(ScrollState& s) {
    float delta = s.speed * Time::kFixedStepSeconds;
    for (RectTransform* row : playerInfoPanels) {
        row->anchoredPosition.y += s.upward ? -delta : delta;
    }
    // Rows leave where they leave the board's band, which the top of the ladder may have raised.
    updateView(s.upward);
    float offset = viewOffset();
    for (RectTransform* row : playerInfoPanels) {
        float y = row->anchoredPosition.y;
        if (s.upward ? y < -kRemovalHeight - offset : y > kRemovalHeight - offset) {
            removedPanel = row;
        }
        if (s.upward && y < 0) {
            std::erase(UpperRectTransforms, row);
            if (!contains(LowerRectTransforms, row)) {
                LowerRectTransforms.push_back(row);
                overtakenRows_.push_back(row);
            }
        } else if (!s.upward && y > 0) {
            std::erase(LowerRectTransforms, row);
            if (!contains(UpperRectTransforms, row)) {
                UpperRectTransforms.push_back(row);
            }
        }
    }
}

int32_t RankUIManager::nearestRank(bool upward) {
    const auto& side = upward ? UpperRectTransforms : LowerRectTransforms;
    if (!side.empty()) {
        if (PlayerRankInfo* info = record(side.front())) {
            rankOfPanelNearToPlayer = info->Rank;
        }
    }
    return rankOfPanelNearToPlayer;
}

bool RankUIManager::arrived(const ScrollState& s, int32_t nearest) const {
    if (!s.upward) {
        return nearest == s.target;
    }
    if (s.target - nearest == 1) {
        return true;
    }
    // At first place the last rival above has gone by and nobody is left to wait for.
    return std::none_of(UpperRectTransforms.begin(), UpperRectTransforms.end(),
                        [](const RectTransform* row) { return record(row) != nullptr; });
}

void RankUIManager::approachSpeed(ScrollState& s, int32_t nearest) const {
    int32_t remaining = s.upward ? nearest - s.target : s.target - nearest;
    if (remaining < 10) {
        s.speed += (kStartSpeed - s.speed) * 0.085f;
    } else {
        s.speed += (kCruiseSpeed - s.speed) * 0.07f;
    }
}

void RankUIManager::markGift() {
    if (UpperRectTransforms.empty()) {
        return;
    }
    RectTransform* nearest = UpperRectTransforms.front();
    if (record(nearest) || !nearest->gameObject().compareTag("Gift")) {
        return;
    }
    if (playerRankInfo && playerRankInfo->GiftIcon) {
        playerRankInfo->GiftIcon->setActive(true);
    }
    giftPassed_ = true;
    engine().log().info("Get gift .........." + nearest->gameObject().name());
}

void RankUIManager::recycleRow(bool upward) {
    removeRow(removedPanel);
    removedPanel = nullptr;
    if (upward) {
        InstantiatePanel(upperLastAddedPanelScore - 1, edgeHeight(true) + kRowPitch, true);
    } else {
        InstantiatePanel(
            StoredCount::add(lowerLastAddedPanelScore, 1, RankLadder::kTopRank, RankLadder::kLowestRank),
            edgeHeight(false) - kRowPitch, true);
    }
}

float RankUIManager::edgeHeight(bool top) const {
    if (RectTransform* last = (top ? upperLastPanelTransform : lowerLastPanelTransform).get()) {
        return last->anchoredPosition.y;
    }
    // The stacking row is gone: stack on whichever row is outermost on that side.
    if (playerInfoPanels.empty()) {
        return 0;
    }
    auto byHeight = [](const RectTransform* a, const RectTransform* b) {
        return a->anchoredPosition.y < b->anchoredPosition.y;
    };
    auto edge = top ? std::max_element(playerInfoPanels.begin(), playerInfoPanels.end(), byHeight)
                    : std::min_element(playerInfoPanels.begin(), playerInfoPanels.end(), byHeight);
    return (*edge)->anchoredPosition.y;
}

void RankUIManager::removeRow(RectTransform* row) {
    if (!row) {
        return;
    }
    std::erase(UpperRectTransforms, row);
    std::erase(LowerRectTransforms, row);
    std::erase(playerInfoPanels, row);
    std::erase(overtakenRows_, row);
    row->gameObject().destroy();
}

void RankUIManager::countRank(ScrollState& s) {
    s.timer += engine().time().deltaTime;
    playerRank = RankLadder::counted(playerRank, s.target, s.timer);
    setPlayerRow(playerRank);
}

void RankUIManager::beginShift(const ScrollState& s) {
    // A win moves only the rivals the player overtook; those that were below all along keep their
    // slot and rank. A loss pushes every row below the player down one place.
    shiftingRows = s.upward ? overtakenRows_ : LowerRectTransforms;
    targetPositions.clear();
    for (const RectTransform* row : shiftingRows) {
        targetPositions.push_back(row->anchoredPosition - Vec2{0, kRowPitch});
    }
}

bool RankUIManager::shiftRows() {
    if (shiftingRows.empty()) {
        return true;
    }
    float step = kShiftSpeed * engine().time().deltaTime;
    for (RectTransform* row : shiftingRows) {
        row->anchoredPosition.y -= step;
    }
    if (targetPositions.front().y - shiftingRows.front()->anchoredPosition.y <= -1) {
        return false;
    }
    for (size_t i = shiftingRows.size(); i-- > 0;) {
        shiftingRows[i]->anchoredPosition = targetPositions[i];
        if (PlayerRankInfo* info = record(shiftingRows[i])) {
            info->UpdateRank(1);
        }
    }
    shiftingRows.clear();
    return true;
}

Vec2 RankUIManager::settlePosition(bool upward) const {
    if (upward && !UpperRectTransforms.empty()) {
        return UpperRectTransforms.front()->anchoredPosition - Vec2{0, kRowPitch};
    }
    if (upward && !LowerRectTransforms.empty()) {
        // First place: nobody is left above, so settle one slot over the highest row.
        auto highest = std::max_element(LowerRectTransforms.begin(), LowerRectTransforms.end(),
                                        [](const RectTransform* a, const RectTransform* b) {
                                            return a->anchoredPosition.y < b->anchoredPosition.y;
                                        });
        return (*highest)->anchoredPosition + Vec2{0, kRowPitch};
    }
    if (!upward && !LowerRectTransforms.empty()) {
        return LowerRectTransforms.front()->anchoredPosition + Vec2{0, kRowPitch};
    }
    return playerRowPosition();
}

Vec2 RankUIManager::playerRowPosition() const {
    auto* rt = playerInfoPanel ? playerInfoPanel->getComponent<RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition : Vec2{};
}

Sequence RankUIManager::CheckReward() {
    co_await waitSeconds(0);
    if (!giftPassed_) {
        co_return;
    }
    giftPassed_ = false;
    PrefsStore& prefs = engine().prefs();
    RankLadder::recordGift(prefs, playerRank);
    // A second gift in the same visit must not show the first one's display beside its own.
    setShown(RareCharacterRewardParent, false);
    setShown(CoinRewardParent, false);
    setShown(AnimatedCoinParent, false);
    setShown(GiftPanel, true);
    setShown(GiftAnimationObject, true);
    co_await waitSeconds(2);

    setShown(GiftAnimationObject, false);
    if (RankLadder::dueReward(prefs) == RankLadder::Reward::Character) {
        setShown(RareCharacterRewardParent, true);
        engine().log().info("Rank Reward : Character");
        if (grantCharacterReward) {
            grantCharacterReward();
        }
    } else {
        if (coinRewardText) {
            coinRewardText->text = "+" + std::to_string(kGiftCoins);
        }
        setShown(CoinRewardParent, true);
        co_await waitSeconds(1);
        setShown(AnimatedCoinParent, true);
        payCoins();
        engine().log().info("Rank Reward : Coin");
    }
    RankLadder::advanceRewards(prefs);
    co_await waitSeconds(2);

    setShown(GiftPanel, false);
}

void RankUIManager::payCoins() {
    Vec2 from = Canvas::kReferenceSize * 0.5f;
    if (coinRewardText) {
        if (auto* rt = coinRewardText->gameObject().getComponent<RectTransform>()) {
            from = rt->worldRect().center();
        }
    }
    if (payCoinReward) {
        payCoinReward(kGiftCoins, from);
    } else if (GameManager::instance) {
        GameManager::instance->AddCoin(kGiftCoins);
    }
}

} // namespace lf
