/*
 * Boots a stage scene, taps the bottom panel's tabs and checks what the heroes and rank pages
 * show. What the pages should read is set up through the live economy, through the preferences or
 * through a saved run followed by a relaunch. A test taps a tab first, then fetches the page and
 * compares its data sheet and its on-screen texts with the source. Anything fetched before a
 * relaunch belongs to the earlier run, so the loops look up the page and the managers again after
 * each one.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "content/scenes/HeroesPage.hpp"
#include "content/scenes/RankPage.hpp"

#include "engine/platform/Random.hpp"
#include "engine/storage/DataFile.hpp"
#include "engine/storage/DataFolder.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/DataHolderFormat.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/StageEconomy.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/rank/RankLadder.hpp"
#include "game/rank/RankUIManager.hpp"
#include "game/ui/DragScroll.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "kit/i18n/I18nElement.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The pages in a booted stage scene: what they read when their tab is tapped.
class SidePages : public test::GameFixture {
protected:
    // Throws instead of using an ASSERT, since a gtest ASSERT can only be used in a function
    // returning void and this one has to return a reference. The message names the tab, so a
    // missing page fails the test with a clear cause.
    template <class T> T& page(const char* tab) {
        GameObject* root = engine->findObject(std::string("Page ") + tab);
        T* view = root ? root->getComponentInChildren<T>(true) : nullptr;
        if (!view) {
            throw std::runtime_error(std::string("no page behind ") + tab);
        }
        return *view;
    }

    // Tabs go by index: the tests use 0 for HEROES, 1 for the battle page and 2 for RANK. The
    // frames let the switch take effect before the caller reads anything.
    void tap(int tab) {
        UIManager::instance->EnableBottomPanelNumber(tab);
        frames(3);
    }

    static std::string textOf(GameObject& root, const char* name) {
        Text* text = nullptr;
        std::vector<Transform*> open{&root.transform()};
        while (!open.empty() && !text) {
            Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().name() == name) {
                text = t->gameObject().getComponent<Text>();
            }
            for (int i = 0; i < t->childCount(); ++i) {
                open.push_back(t->child(i));
            }
        }
        return text ? text->text : "<none>";
    }
};

TEST_F(SidePages, TheHeroesPageShowsTheRunAsItIsWhenItsTabIsTapped) {
    boot();
    StageEconomy& economy = *InGameUIManager::sceneEconomy();
    // Track levels count purchases from 0. NewHero level 1 means one hero bought on top of the
    // starting one, hence 2 on the field below; AttackSpeed level 2 is shown as "3".
    economy.setLevel(UpgradeTrack::NewHero, 1);
    economy.setLevel(UpgradeTrack::AttackSpeed, 2);
    tap(0);
    HeroesPage& heroes = page<HeroesPage>("HEROES");
    ASSERT_TRUE(heroes.gameObject().activeInHierarchy());
    const RosterSheet& sheet = heroes.sheet();
    EXPECT_EQ(sheet.onField, 2);
    EXPECT_EQ(sheet.attackLevel, 2);
    EXPECT_EQ(textOf(heroes.gameObject(), "AttackLevel"), "3") << "levels read from 1, as on the buttons";
    ASSERT_TRUE(sheet.nextHero);
    EXPECT_EQ(sheet.nextHero->price, *economy.nextPrice(UpgradeTrack::NewHero));
    // The per-kind counts have to add up to the sheet's total, or a hero is missing from the list
    // or counted twice.
    int onField = 0;
    for (const auto& kind : sheet.kinds) {
        onField += kind.onField;
    }
    EXPECT_EQ(onField, 2);

    // The level changes while the page is hidden, so the 3 heroes can only come from the page
    // reading the economy again when its tab is tapped.
    tap(1);
    EXPECT_FALSE(heroes.gameObject().activeInHierarchy());
    economy.setLevel(UpgradeTrack::NewHero, 2);
    tap(0);
    EXPECT_EQ(heroes.sheet().onField, 3) << "a purchase on the battle page shows on the next visit";
}

// A saved run at any attack level, even one past what the price list sells, reads the same on both
// pages: the level, and whether another SPEED purchase is on offer. Loading it charges nothing.
TEST_F(SidePages, TheHeroesAndBattlePagesAgreeOnTheAttackLevelOfEverySave) {
    boot();
    for (int32_t saved = 0; saved <= 6; ++saved) {
        SCOPED_TRACE("saved attack level " + std::to_string(saved));
        // The first number is the coins, checked as 1000 after loading, and the fourth is the
        // attack level under test. The file and both preferences must be in place before the
        // relaunch, because it is the new boot that loads them.
        ASSERT_TRUE(
            engine->dataFolder().writeAtomic("inD", DataHolderFormat::encode({1000, 0, 1, saved, 0})));
        prefs().setInt(PrefKeys::ResetData, 0);
        prefs().setInt("inD", 1);
        relaunchAndBoot();
        InGameUIManager& run = *InGameUIManager::instance;
        EXPECT_EQ(run.int_CoinCount, 1000);
        // Both battle values are copied before the tab changes, so the comparison does not depend
        // on what the battle page does once hidden.
        bool battleAtMax = run.gameobj_Max_UpgradeAttack->activeSelf();
        std::string battleLevel = run.txt_CurrentUpgradeAllAttacksLevel->text;
        tap(0);
        HeroesPage& heroes = page<HeroesPage>("HEROES");
        EXPECT_EQ(textOf(heroes.gameObject(), "AttackLevel"), battleLevel);
        // An empty nextSpeed means nothing is left to buy, which must go together with the battle
        // page's max badge: either both say sold out or neither does.
        EXPECT_EQ(!heroes.sheet().nextSpeed, battleAtMax);
    }
}

// Each SPEED purchase a stage sells makes some hero attack sooner.
TEST_F(SidePages, EverySpeedPurchaseOfEveryStageQuickensAnAttack) {
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        prefs().setInt(PrefKeys::sceneNumber, stage);
        prefs().setInt(PrefKeys::stageNumber, stage);
        prefs().setInt(PrefKeys::ResetData, 1);
        relaunchAndBoot();
        InGameUIManager& run = *InGameUIManager::instance;
        // Enough coins that the price should not be what stops the purchases; the max badge
        // checked after the loop confirms that the track ran out instead.
        run.AddCoin(1'000'000);
        // Reads the attack time of each hero kind from the heroes page, then goes back to the
        // battle page, where the next purchase is made. A kind without an attack time counts as 0,
        // so it keeps its place and two readings can be compared position by position.
        auto paces = [&] {
            tap(0);
            std::vector<float> seconds;
            for (const auto& kind : page<HeroesPage>("HEROES").sheet().kinds) {
                seconds.push_back(kind.attackSeconds.value_or(0));
            }
            tap(1);
            return seconds;
        };
        std::vector<float> before = paces();
        int purchases = 0;
        // The click result drives the loop: it ends at the first click the button refuses.
        while (run.btn_UpgradeAllAttacks->click()) {
            ++purchases;
            frames(1);
            std::vector<float> after = paces();
            EXPECT_NE(after, before) << "purchase " << purchases;
            // Moves the baseline on, so each purchase is compared with the one before it. Compared
            // with the starting paces, a later purchase that changed nothing would go unnoticed.
            before = after;
        }
        EXPECT_GT(purchases, 0);
        EXPECT_TRUE(run.gameobj_Max_UpgradeAttack->activeSelf());
    }
}

// The player stands at 19802 and the last rewarded rank is 19900, so the next gift is the one at
// 19800, two places ahead.
TEST_F(SidePages, TheRankPageCentresThePlayersStoredRankScrollsByDragAndStoresNothing) {
    prefs().setInt(PrefKeys::PlayerRank, 19802);
    prefs().setInt(PrefKeys::lastRewardedRank, 19900);
    boot();
    tap(2);
    RankPage& rank = page<RankPage>("RANK");
    const RankBoard& board = rank.board();
    EXPECT_EQ(board.playerRank, 19802);
    ASSERT_TRUE(board.nextGift);
    EXPECT_EQ(board.nextGift->rank, 19800);
    // The row object is kept because it is checked again after scrolling, when it should have been
    // switched off.
    GameObject* playerRow = rank.rowObjects().at(board.playerRow());
    EXPECT_TRUE(playerRow->activeInHierarchy()) << "the player's row is on the board";

    DragScroll& scroll = rank.scroller();
    float before = scroll.offset();
    Rect area = scroll.area->worldRect();
    // The drag starts in the middle of the scroll area so that the press lands on it. Each pointer
    // change gets its own frame, so the scroller sees the press before the movement.
    Vec2 start{(area.min.x + area.max.x) / 2, (area.min.y + area.max.y) / 2};
    engine->input().pressPointer(start);
    frames(1);
    engine->input().movePointer({start.x, start.y + 120});
    frames(1);
    EXPECT_FLOAT_EQ(scroll.offset(), before + 120) << "dragging up brings lower ranks into view";
    // Far more than the board's length, to show that the offset stops at maxOffset however far the
    // pointer goes.
    engine->input().movePointer({start.x, start.y + 100000});
    frames(1);
    EXPECT_FLOAT_EQ(scroll.offset(), scroll.maxOffset) << "never past the last row";
    engine->input().releasePointer();
    frames(1);
    EXPECT_TRUE(rank.rowObjects().at(board.rows.size() - 1)->activeSelf()) << "the last row came into view";
    EXPECT_FALSE(playerRow->activeSelf()) << "and the player's row left it";

    // Opening and scrolling the board must leave both preferences alone: a changed
    // lastRewardedRank would alter which gift comes next.
    EXPECT_EQ(prefs().getInt(PrefKeys::PlayerRank), 19802);
    EXPECT_EQ(prefs().getInt(PrefKeys::lastRewardedRank), 19900);
}

// The RANK page's rivals come from the rank screen's names and flags: a rank shows the rival the
// rank screen puts at that rank when it fills a slot, flag and all.
TEST_F(SidePages, TheRankPagesRivalsCarryTheRankScreensNamesAndFlags) {
    prefs().setInt(PrefKeys::PlayerRank, 19802);
    boot();
    tap(2);
    RankPage& rank = page<RankPage>("RANK");
    const auto& flags = engine->findComponents<RankUIManager>(true).at(0)->AllFlags;
    // The number of flags is the range for drawFlag and its result indexes the list, so an empty
    // list has to stop the test here.
    ASSERT_FALSE(flags.empty());
    int rivals = 0;
    for (GameObject* row : rank.rowObjects()) {
        Transform* flag = row->transform().find("Flag");
        Transform* name = row->transform().find("Name");
        // Skips rows that are switched off and rows that show no name, since neither has a rival
        // to compare.
        if (!row->activeSelf() || !name || !name->gameObject().activeSelf()) {
            continue;
        }
        // The rank text starts with one extra character, which is cut off before the number is
        // parsed.
        int32_t at = std::stoi(textOf(*row, "Rank").substr(1));
        SCOPED_TRACE("rank " + std::to_string(at));
        // One generator seeded from the rank gives the name first and the flag second. The order
        // matters: the flag draw continues from where the name draw left the generator, so
        // swapping them would give other expected values.
        Random own(RankLadder::rivalSeed(at));
        EXPECT_EQ(name->gameObject().getComponent<Text>()->text, RankLadder::drawName(own));
        int index = RankLadder::drawFlag(own, static_cast<int>(flags.size()));
        ASSERT_NE(flag, nullptr);
        EXPECT_TRUE(flag->gameObject().activeSelf());
        EXPECT_EQ(flag->gameObject().getComponent<Image>()->color, flags[static_cast<size_t>(index)].color);
        ++rivals;
    }
    // Without a minimum the test would pass even if the loop had skipped all the rows.
    EXPECT_GE(rivals, 4);
}

// Every fixed word of the two pages reads in each language: a key missing from a table would show
// in English.
TEST_F(SidePages, EveryFixedTextOfThePagesHasAnEntryInEachLanguage) {
    boot();
    std::vector<std::string> keys;
    for (int tab : {0, 2}) {
        this->tap(tab);
        GameObject* root = engine->findObject(tab == 0 ? "Page HEROES" : "Page RANK");
        ASSERT_NE(root, nullptr) << tab;
        std::vector<Transform*> open{&root->transform()};
        // Visits children whether or not they are active, so labels hidden at the moment are
        // collected too.
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            if (auto* label = t->gameObject().getComponent<I18nElement>()) {
                // A label never shown yet has not read its key: its text still is the key.
                keys.push_back(label->key().empty() ? t->gameObject().getComponent<Text>()->text
                                                    : label->key());
            }
            for (int i = 0; i < t->childCount(); ++i) {
                open.push_back(t->child(i));
            }
        }
    }
    // Shows that the walk really reached the labels: with an empty key list the table checks below
    // would pass without testing anything.
    for (const char* key :
         {"ATTACK LEVEL", "ON THE FIELD", "NEXT HEROES", "NEXT SPEED", "NEXT GIFT", "You"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    }
    for (const char* code : {"EN", "FR", "DE", "ES", "RU"}) {
        // The tables are read from the source tree, so the test covers the files as they are
        // edited.
        nlohmann::json table = DataFile::read(std::filesystem::path(LF_SOURCE_DIR) /
                                                  "content/resources/I18n" / (std::string(code) + ".json"),
                                              engine->log());
        for (const std::string& key : keys) {
            EXPECT_TRUE(table.contains(key)) << code << " has no entry for \"" << key << "\"";
        }
    }
}

} // namespace
} // namespace lf
