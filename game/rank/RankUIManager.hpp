#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Weak.hpp"
#include "game/rank/RankFlag.hpp"
#include "game/rank/RankLadder.hpp"

namespace lf {

class Text;
class RectTransform;
class PlayerRankInfo;
class Random;
class RankRowClip;

// The rank screen shown after a run: generated rivals around the stored rank in one row container,
// the player's row at height 0 and rows stacked every 50 units above (better ranks) and below. At
// scene start it lays the list out, then a rank change runs: the scroll of the player to the new
// rank (recycling rows), then the gift when an unclaimed gift row was passed, then the next-match
// buttons. The ladder's rules and stored values are RankLadder's; this is its view. It must start
// after the game manager has drawn the run's rank change (it sits inside the end panels for that).
// Scene singleton; the rows and their rivals die with the scene, only the stored rank, the last
// rewarded rank and the reward counter outlive it.
class RankUIManager : public Component {
public:
    static constexpr float kRowPitch = 50;
    static constexpr int32_t kGiftCoins = 200;
    // Nobody stands above first place: rivals and the player never go past it.
    static constexpr int32_t kTopRank = RankLadder::kTopRank;
    static RankUIManager* instance;

    // -----Fixed Variables-----
    int32_t playerRank =
        RankLadder::kNewPlayerRank; // starting rank of a new player; afterwards the rank shown on "You"
    GameObject* fakeInfoPanelObject = nullptr; // hidden rival row; its position is the player's slot
    Template fakeInfoPanelTemplate;            // builds rival rows like it, under its parent
    GameObject* playerInfoPanel = nullptr;     // the player's row, in the same container
    GameObject* giftPanelObject = nullptr;     // hidden unclaimed gift row, tagged "Gift"
    Template giftPanelTemplate;
    GameObject* giftTakenPanelObject = nullptr; // hidden claimed gift row
    Template giftTakenPanelTemplate;
    std::vector<RankFlag> AllFlags;
    int32_t lastRewardedRank = 19700;
    int32_t updateRank = 0; // the run's change: positive after a win
    std::vector<GameObject*> nextMatchButton;
    std::vector<GameObject*> RankRewardBtton;
    std::vector<GameObject*> NoThanksRankReward;
    Text* updateRankText = nullptr;

    // -----Gift Variables-----
    bool giftedLeaderboard = false;
    int32_t GiftInterval = 200; // gift ranks are its multiples; none when it is not positive
    GameObject* GiftPanel = nullptr;
    GameObject* RareCharacterRewardParent = nullptr;
    GameObject* CoinRewardParent = nullptr;
    GameObject* GiftAnimationObject = nullptr;
    GameObject* AnimatedCoinParent = nullptr;
    Text* coinRewardText = nullptr;
    // Pays a coin gift; `from` is where the coins show on the canvas. Empty: GameManager::AddCoin.
    std::function<void(int32_t coins, Vec2 from)> payCoinReward;
    // Hands out the rare character of a gift; empty: the character is only shown.
    std::function<void()> grantCharacterReward;

    // Scrolls by the change, up for 0 or more, down otherwise, and writes the places it really
    // moves (a win stops at first place). A change asked for while another is still running waits
    // for it (and its gift) to finish.
    void UpdatePlayerRank(int32_t var);
    // Entry point for the screen's buttons: hides the offer buttons and applies the change again.
    void UpdateRank();
    void ActiveNextMatchButton();

    // Live rows (rivals and gifts) in creation order, and those above and below the player's slot.
    const std::vector<RectTransform*>& rows() const { return playerInfoPanels; }
    const std::vector<RectTransform*>& upperRows() const { return UpperRectTransforms; }
    const std::vector<RectTransform*>& lowerRows() const { return LowerRectTransforms; }
    // A rank change (its scroll and gift check) is under way.
    bool busy() const { return changesUnderway_ > 0; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    struct ScrollState;

    // Returns whether a gift row was placed beside the rival row (never without `giftBeside`).
    bool InstantiatePanel(int32_t rank, float pos, bool setUpperAndLowerRef, bool giftBeside = true);
    void InstantiateGiftPanel(int32_t rank, float pos, bool setUpperAndLowerRef);
    std::string GetName();
    const RankFlag* GetFlag();

    // One rank change: the scroll, then the gift check, then the next-match buttons.
    Sequence RankChange(int32_t var);
    void writeChange(int32_t var);
    Sequence ScrollUpAnimation(int32_t change);
    Sequence ScrollDownAnimation(int32_t change);
    Sequence ScrollAnimation(int32_t change, bool upward);
    Sequence CheckReward();

    void layOut();
    // Fills every empty slot of the board's band with the rival (and gift) rows that belong there,
    // drawn from each rank's own stream, so the game's stream gives later draws as before.
    void fillBoard();
    bool fillAbove(float high);
    bool fillBelow(float low);
    RectTransform* edgeRow(bool top) const;
    // The rank beside a row: the rival's own, or for a gift row the rank of the row next to it.
    int32_t rankNextTo(const RectTransform* row, bool above) const;
    // How far the container is raised so that the top of the ladder stays on the board's top slot.
    float viewOffsetForColumn() const;
    float viewOffset() const;
    // Whether the column's top row is the first rank: rows can come above it no more.
    bool columnAtTop() const;
    void updateView(bool recheckTop = true);
    // Brings the rows on whole slots around the player's slot after an arrival.
    float alignment(bool upward) const;
    void moveColumn(const std::vector<Vec2>& from, float by);
    RankLadder ladder() const;
    RectTransform* placeRow(const Template& tmpl, GameObject* original, float pos);
    void sortIntoSide(RectTransform& row);
    bool growPlayerRow();
    void moveRows(ScrollState& s);
    int32_t nearestRank(bool upward);
    bool arrived(const ScrollState& s, int32_t nearest) const;
    void approachSpeed(ScrollState& s, int32_t nearest) const;
    void markGift();
    void recycleRow(bool upward);
    float edgeHeight(bool top) const;
    void countRank(ScrollState& s);
    void beginShift(const ScrollState& s);
    bool shiftRows();
    Vec2 settlePosition(bool upward) const;
    Vec2 playerRowPosition() const;
    bool settlePlayerRow(Vec2 target);
    void removeRow(RectTransform* row);
    void showAll(const std::vector<GameObject*>& objects, bool shown);
    void payCoins();
    void setPlayerRow(int32_t rank);

    std::vector<RectTransform*> playerInfoPanels;
    RectTransform* removedPanel = nullptr;
    RectTransform* referenceRectTransform = nullptr;
    Weak<RectTransform> upperLastPanelTransform;
    Weak<RectTransform> lowerLastPanelTransform;
    std::vector<RectTransform*> UpperRectTransforms;
    std::vector<RectTransform*> LowerRectTransforms;
    std::vector<Vec2> targetPositions;
    // The rows that slide one slot in the shift, in the order of targetPositions.
    std::vector<RectTransform*> shiftingRows;
    // Rows that crossed the player's slot during the running win.
    std::vector<RectTransform*> overtakenRows_;
    PlayerRankInfo* playerRankInfo = nullptr;
    RectTransform* rowContainer_ = nullptr;
    Vec2 containerBase_;
    RankRowClip* rowClip_ = nullptr;
    Random* draws_ = nullptr; // the stream names and flags come from; none: the game's one
    int32_t restingRank_ = 0; // the player's rank while no change runs: the old one until arrival
    bool topOfLadder_ = false;
    int32_t rankOfPanelNearToPlayer = 50;
    int32_t upperLastAddedPanelScore = 0;
    int32_t lowerLastAddedPanelScore = 0;
    int changesUnderway_ = 0; // asked for and not yet finished, the running one included
    bool scrolling_ = false;
    bool giftPassed_ = false;
};

} // namespace lf
