/*
 * Runs the versus screen on the bare stage scene, from the opponent search through to the reveal
 * that puts the opponent on the in-game banner and sets the run going. Most tests queue forced
 * integers before start(), because the screen takes its draws from the engine's one random stream:
 * first the search length in seconds, then a face and a name for each tick. The queue must
 * therefore match that draw order exactly. From there the tests step frames and read the texts and
 * active flags.
 */
#include <optional>

#include "engine/animation/ClipPlayer.hpp"
#include "engine/storage/PrefsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameManager.hpp"
#include "game/rank/RandomOpponent.hpp"
#include "game/rank/RankSceneFixture.hpp"
#include "game/rank/SetOpponentInfo.hpp"

namespace lf {
namespace {

// Tolerance for measured times: a condition is looked at only between frames, so it can be seen up
// to a frame late.
constexpr double kFrame = 1.0 / 120;

class Versus : public test::RankSceneFixture {
protected:
    RandomOpponent& versus() { return *built.versus; }
    SetOpponentInfo& banner() { return *built.banner; }

    // The search has no flag to read here, so its end is recognised by the text it shows.
    bool found() { return versus().searchingText->text == RandomOpponent::kFoundText; }

    // Gives -1 when no face is active. A second active face records a failure but does not stop
    // the loop, so the last active index is returned.
    int shownFace() {
        int shown = -1;
        for (size_t i = 0; i < versus().AIfaces.size(); ++i) {
            if (versus().AIfaces[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one face at a time";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }

    // Frames until the condition holds; the game time it first held at.
    std::optional<double> runUntil(const std::function<bool()>& done, double maxSeconds = 6) {
        // A frame runs before the first check, so a condition that already holds is reported one
        // frame later. Running out of time gives an empty result, which callers must assert on
        // before dereferencing.
        double end = engine->time().time + maxSeconds;
        while (engine->time().time < end) {
            engine->frameHeadless();
            if (done()) {
                return engine->time().time;
            }
        }
        return {};
    }
};

TEST_F(Versus, TheSearchLastsTheDrawnWholeSecondsAndTheRevealFollowsHalfASecondLater) {
    for (int seconds : {2, 3}) {
        SCOPED_TRACE(seconds);
        engine->random().forceInts({seconds});
        start();
        double started = engine->time().time;
        auto foundAt = runUntil([this] { return found(); });
        ASSERT_TRUE(foundAt);
        EXPECT_NEAR(*foundAt - started, seconds, kFrame);
        EXPECT_FALSE(banner().OpponentInfoPanelInGame->activeSelf());
        auto revealedAt = runUntil([this] { return banner().OpponentInfoPanelInGame->activeSelf(); });
        ASSERT_TRUE(revealedAt);
        EXPECT_NEAR(*revealedAt - *foundAt, 0.5, kFrame);
        EXPECT_TRUE(versus().VSPanelAnimation->isPlaying("VSPanelOut"));
        engine->runGameSeconds(0.5);
        EXPECT_FALSE(built.versusPanel->activeInHierarchy()) << "the panel leaves and stops taking presses";
        EXPECT_TRUE(banner().OpponentInfoPanelInGame->activeInHierarchy());
    }
}

TEST_F(Versus, FacesAndNamesFlipEveryTenthOfASecondAndTheLastOneIsTheOpponent) {
    // Each tick draws a face, then a name; alternating boy and girl faces change the name every tick.
    std::vector<int> forced{2};
    // Even ticks get face 1 and odd ticks face 4. Forty pairs are twice what a two-second search
    // uses, so the forced values outlast it.
    for (int tick = 0; tick < 40; ++tick) {
        forced.push_back(tick % 2 == 0 ? 1 : 4);
        forced.push_back(tick % 10);
    }
    engine->random().forceInts(forced);
    start();
    // The first tick has already happened inside start(), so its time is entered by hand and the
    // loop adds the later ones.
    std::vector<double> ticks{engine->time().time};
    std::string shown = versus().opponentNameText->text;
    while (!found() && ticks.size() < 40) {
        engine->frameHeadless();
        if (versus().opponentNameText->text != shown) {
            shown = versus().opponentNameText->text;
            ticks.push_back(engine->time().time);
        }
    }
    ASSERT_EQ(ticks.size(), 20u) << "ticks at 0, 0.1 ... 1.9 s";
    for (size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.1, kFrame + 1e-6);
    }
    // Tick 19 showed a girl's face (4) and the name of index 9.
    EXPECT_EQ(shown, RandomOpponent::girlNames[9]);
    EXPECT_EQ(shownFace(), 4);
    // Goes past the half second between the find and the reveal, so the banner is filled in when
    // it is compared below.
    engine->runGameSeconds(0.6);
    EXPECT_EQ(versus().opponentNameText->text, shown) << "frozen once found";
    EXPECT_EQ(banner().opponentNameTextInGame->text, shown);
    EXPECT_TRUE(banner().AiFacesInGame[4]->activeSelf());
    for (int i : {0, 1, 2, 3, 5}) {
        EXPECT_FALSE(banner().AiFacesInGame[i]->activeSelf()) << i;
    }
    EXPECT_EQ(engine->prefs().getInt("AiFaceNumber"), 4);
    EXPECT_EQ(engine->prefs().getString("AiName"), shown);
}

TEST_F(Versus, BoysFacesTakeBoysNamesAndTheOthersGirlsNames) {
    struct Case {
        int face;
        int name;
        const char* expected;
    };
    const Case cases[] = {{0, 0, "Liam"},   {1, 9, "Mason"},  {2, 4, "William"},
                          {3, 0, "Olivia"}, {4, 9, "Evelyn"}, {5, 5, "Charlotte"}};
    // The leading 3 is the search length; a face and a name follow for each case, one tick per
    // case.
    std::vector<int> forced{3};
    for (const Case& c : cases) {
        forced.push_back(c.face);
        forced.push_back(c.name);
    }
    engine->random().forceInts(forced);
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].expected);
        // The first case is already on screen after start(), and waiting for it would step past
        // it.
        if (i > 0) {
            ASSERT_TRUE(runUntil([&] { return versus().opponentNameText->text == cases[i].expected; }, 0.2));
        }
        EXPECT_EQ(versus().opponentNameText->text, cases[i].expected);
        EXPECT_EQ(shownFace(), cases[i].face);
    }
}

TEST_F(Versus, TheRevealStartsTheRunUnlessItHasAlreadyEnded) {
    struct Case {
        GameState before;
        GameState after;
    };
    for (auto [before, after] : {Case{GameState::HomeScreen, GameState::Running},
                                 {GameState::Running, GameState::Running},
                                 {GameState::GameOver, GameState::GameOver},
                                 {GameState::LevelComplete, GameState::LevelComplete}}) {
        engine->random().forceInts({2});
        start();
        // With a two-second search the find comes at 2.0 s and the reveal at 2.5 s. The state is
        // replaced at 2.2 s, between the two, and the next half second carries the run over the
        // reveal.
        engine->runGameSeconds(2.2);
        game().gameState = before;
        engine->runGameSeconds(0.5);
        ASSERT_TRUE(banner().OpponentInfoPanelInGame->activeSelf());
        EXPECT_EQ(game().gameState, after) << static_cast<int>(before);
    }
}

TEST_F(Versus, TheOpponentRankIsDrawnNearThePlayersRank) {
    struct Case {
        std::optional<int> stored;
        int low;
        int high;
    };
    // The draw spans 20 below to 19 above the stored rank: 19880 gives 19860 to 19899. With
    // nothing stored the base is 0, which is why negative ranks are accepted.
    for (auto [stored, low, high] : {Case{{}, -20, 19}, {19880, 19860, 19899}}) {
        engine->prefs().deleteAll();
        if (stored) {
            engine->prefs().setInt("PlayerRank", *stored);
        }
        // These draws are not forced, so the visit is repeated to sample the range.
        for (int visit = 0; visit < 5; ++visit) {
            start();
            // Longer than a three-second search plus the half second to the reveal, 3.5 s in
            // total.
            engine->runGameSeconds(3.6);
            int rank = engine->prefs().getInt("OpponentRank");
            EXPECT_GE(rank, low);
            EXPECT_LE(rank, high);
        }
    }
}

} // namespace
} // namespace lf
