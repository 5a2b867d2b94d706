/*
 * Flies coins from a particle manager to a target and checks when they set off, how much of the
 * gap a frame closes and what a landing does. The fixture wires an arrival effect that raises a
 * counter, so a landing shows both as credit in the game manager and as an effect. Time moves
 * through frames of 0.125 s, so the tests count frames to know where a coin is in its delay or
 * flight.
 */
#include "game/presentation/CoinMoveToTarget.hpp"
#include "engine/core/Weak.hpp"
#include "engine/platform/Random.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/ParticleManager.hpp"
#include "game/presentation/UIManager.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr double kFrameSeconds = 0.125;

// A game manager to credit, a particle manager whose coins have no body (so they stay where they
// are placed until their flight) and whose arrival effect only counts itself.
class CoinMoveToTargetTest : public test::EngineFixture {
protected:
    CoinMoveToTargetTest() {
        engine->createObject("UIManager").addComponent<UIManager>();
        game = &engine->createObject("GameManager").addComponent<GameManager>();
        particles = &engine->createObject("ParticleManager").addComponent<ParticleManager>();
        particles->coin = {"Coin", [](GameObject& o) { o.addComponent<CoinMoveToTarget>(); }};
        particles->particle = {"Arrival", [this](GameObject&) { ++arrivals; }};
        target = &engine->createObject("Target");
        particles->coinTarget = &target->transform();
        // The target is wired before this frame, and the managers have been through a frame when
        // the first coin is made.
        engine->frame(kFrameSeconds);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(kFrameSeconds);
        }
    }

    GameManager* game = nullptr;
    ParticleManager* particles = nullptr;
    GameObject* target = nullptr;
    int arrivals = 0;
};

TEST_F(CoinMoveToTargetTest, FlightStartsAfterTheDelayAndClosesOnePercentFirst) {
    struct Case {
        float gap;
        bool arrivesInFirstFlightFrame;
        float gapAfterFirstFlightFrame;
    };
    // A flight frame closes one percent of the gap, so 10 becomes 9.9. Gaps of 0.3 and 0.5 are
    // short enough to land in that same frame.
    const Case cases[] = {{0.3f, true, 0}, {0.5f, true, 0}, {10, false, 9.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        int coinsBefore = game->coinCount;
        int arrivalsBefore = arrivals;
        target->transform().setPosition({c.gap, 0, 0});
        // Fixes the draw behind the delay, so the flight begins on a known frame: the start frame
        // plus four of 0.125 s reach 0.5 s.
        engine->random().forceFloats({0.5f});
        particles->InstantateCoin({0, 0, 0}, 1);
        Weak<GameObject> coin = engine->findObject("Coin");
        ASSERT_TRUE(coin);

        frames(4); // the scene start, then 0.375 s of the 0.5 s delay
        EXPECT_FLOAT_EQ(coin->getComponent<CoinMoveToTarget>()->delaySeconds(), 0.5f);
        EXPECT_EQ(game->coinCount, coinsBefore);
        EXPECT_EQ(coin->transform().position(), Vec3{});

        frames(1);
        if (c.arrivesInFirstFlightFrame) {
            // The weak handle turns empty when the coin is destroyed, which is how the landing is
            // seen here.
            EXPECT_FALSE(coin);
            EXPECT_EQ(game->coinCount, coinsBefore + CoinMoveToTarget::kCoinValue);
            EXPECT_EQ(arrivals, arrivalsBefore + 1);
            continue;
        }
        ASSERT_TRUE(coin);
        EXPECT_NEAR(distance(coin->transform().position(), target->transform().position()),
                    c.gapAfterFirstFlightFrame, 1e-4);
        EXPECT_EQ(game->coinCount, coinsBefore);
        // A coin still in flight would otherwise remain to be found by name, or to add its credit,
        // in a case placed after this one.
        coin->destroy();
    }
}

TEST_F(CoinMoveToTargetTest, EveryCoinCreditsTwentyOnceAndZeroCoinsCreateNothing) {
    target->transform().setPosition({0, 0, 3});
    size_t objectsBefore = engine->objectCount();
    particles->InstantateCoin({0, 0, 0}, 0);
    EXPECT_EQ(engine->objectCount(), objectsBefore);

    particles->InstantateCoin({0, 0, 0}, 5);
    // The delays are drawn freely here, so 40 frames (5 s) leave room for them and for the flight
    // over 3 units.
    frames(40);
    EXPECT_EQ(game->coinCount, 5 * CoinMoveToTarget::kCoinValue);
    EXPECT_EQ(arrivals, 5);
    EXPECT_EQ(engine->findObject("Coin"), nullptr);
}

TEST_F(CoinMoveToTargetTest, ACoinWithoutATargetLandsWhereItIs) {
    particles->coinTarget = nullptr;
    engine->random().forceFloats({0.5f});
    particles->InstantateCoin({1, 2, 3}, 1);
    // The start frame and 0.5 s of delay: with no target the coin lands as soon as its delay is
    // over.
    frames(5);
    EXPECT_EQ(game->coinCount, CoinMoveToTarget::kCoinValue);
    EXPECT_EQ(arrivals, 1);
}

} // namespace
} // namespace lf
