#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/rank/RankBoard.hpp"

namespace lf {

class DragScroll;
class GameObject;
class Image;
class RankUIManager;
class RectTransform;
class Text;
class Transform;
struct StageLook;

// The RANK page behind its tab: the leaderboard around the player from the stored ladder (the
// rank screen's settings and stored ranks), the player's row highlighted and centred, gift rows
// where the rank screen puts them, and the next gift's rank and reward. Read-only; a drag scrolls
// the rows. It reads the ladder each time the page is shown.
class RankPage : public Component {
public:
    static constexpr int kRowsEachSide = 12;
    static constexpr float kRowPitch = 50;

    // Fills `page` (under its title); `screen` is the rank screen whose ladder settings it shows.
    static RankPage& build(Transform& page, const RankUIManager& screen, const StageLook& look);

    const RankBoard& board() const { return board_; }
    DragScroll& scroller() const { return *scroll_; }
    // The row widgets in board order; those past the board's rows are hidden.
    const std::vector<GameObject*>& rowObjects() const { return rowObjects_; }
    void refresh();

protected:
    void onEnable() override { refresh(); }

private:
    struct RowView {
        GameObject* root = nullptr;
        Image* background = nullptr;
        Text* rank = nullptr;
        Text* name = nullptr;
        Image* flag = nullptr;
        GameObject* you = nullptr;
        GameObject* gift = nullptr;
        GameObject* claimed = nullptr;
    };

    void buildRow(Transform& content);
    void buildNextGift(Transform& page);
    void fill(RowView& view, const RankBoard::Row& row) const;
    void layOut(float offset);
    void showNextGift();

    const RankUIManager* screen_ = nullptr;
    RankBoard board_;
    Color accent_;
    RectTransform* viewport_ = nullptr;
    DragScroll* scroll_ = nullptr;
    std::vector<RowView> rows_;
    std::vector<GameObject*> rowObjects_;
    GameObject* nextGift_ = nullptr;
    Text* nextGiftRank_ = nullptr;
    GameObject* coinReward_ = nullptr;
    Text* coinRewardText_ = nullptr;
    GameObject* characterReward_ = nullptr;
};

} // namespace lf
