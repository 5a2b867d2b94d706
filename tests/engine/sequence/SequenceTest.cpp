#include <string>
#include <vector>

#include "engine/tween/Tweener.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

using SequenceSemantics = test::EngineFixture;

struct Runner : Component {
    std::vector<std::string> log;
    Sequence waits(double seconds) {
        log.push_back("begin");
        co_await waitSeconds(seconds);
        log.push_back("after-game-wait");
        co_await waitUnscaled(seconds);
        log.push_back("after-unscaled-wait");
        co_await nextFrame();
        log.push_back("next-frame");
        co_await endOfFrame();
        log.push_back("end-of-frame");
    }
    Sequence forever() {
        for (;;) {
            log.push_back("tick");
            co_await nextFrame();
        }
    }
};

TEST_F(SequenceSemantics, RunsAtOnceUntilTheFirstWaitAndResumesInOrder) {
    auto& r = engine->createObject("r").addComponent<Runner>();
    r.startSequence(r.waits(0.05));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    engine->runGameSeconds(0.2);
    EXPECT_EQ(r.log.back(), "end-of-frame");
    EXPECT_EQ(engine->sequences().runningCount(), 0u);
}

TEST_F(SequenceSemantics, GameSecondsAreFrozenUnderTimeScaleZeroButUnscaledSecondsRun) {
    auto& r = engine->createObject("r").addComponent<Runner>();
    r.startSequence(r.waits(0.5));
    engine->time().timeScale = 0;
    for (int i = 0; i < 120; ++i) {
        engine->frameHeadless();
    }
    EXPECT_EQ(r.log.back(), "begin");
    engine->time().timeScale = 1;
    engine->runGameSeconds(0.55);
    EXPECT_EQ(r.log.back(), "after-game-wait");
    engine->time().timeScale = 0;
    for (int i = 0; i < 70; ++i) {
        engine->frameHeadless();
    }
    EXPECT_EQ(r.log.back(), "end-of-frame") << "an unscaled wait runs while game time stands still";
}

TEST_F(SequenceSemantics, SequencesEndWithTheirObjectAndByHandle) {
    auto& r = engine->createObject("r").addComponent<Runner>();
    auto handle = r.startSequence(r.forever());
    engine->frameHeadless();
    EXPECT_TRUE(handle.running());
    handle.stop();
    engine->frameHeadless();
    EXPECT_FALSE(handle.running());

    r.startSequence(r.forever());
    r.gameObject().setActive(false);
    size_t ticks = r.log.size();
    engine->frameHeadless();
    EXPECT_EQ(r.log.size(), ticks);
    EXPECT_EQ(engine->sequences().runningCount(), 0u);
}

TEST_F(SequenceSemantics, SequenceMaySwitchOffItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Sequence run() {
            co_await nextFrame();
            gameObject().setActive(false);
            ++after;
            co_await nextFrame();
            ++after;
        }
    };
    auto& s = engine->createObject("s").addComponent<SelfStopper>();
    s.startSequence(s.run());
    engine->runGameSeconds(0.1);
    EXPECT_EQ(s.after, 1);
}

TEST_F(SequenceSemantics, WaitForATweenAndDelayedCalls) {
    struct Waiter : Component {
        bool done = false;
        Sequence run(std::shared_ptr<Tween> t) {
            co_await waitTween(t);
            done = true;
        }
    };
    auto& w = engine->createObject("w").addComponent<Waiter>();
    float value = 0;
    auto t =
        engine->tweener().add(Tween::floatTo([&] { return value; }, [&](float v) { value = v; }, 1, 0.25f));
    w.startSequence(w.run(t));
    engine->runGameSeconds(0.2);
    EXPECT_FALSE(w.done);
    engine->runGameSeconds(0.1);
    EXPECT_TRUE(w.done);

    int once = 0, repeated = 0;
    w.invoke([&] { ++once; }, 0.5f);
    w.invokeRepeating([&] { ++repeated; }, 0.1f, 0.2f);
    engine->runGameSeconds(0.55);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);
    w.cancelInvoke();
    engine->runGameSeconds(1);
    EXPECT_EQ(repeated, 3);
    EXPECT_FALSE(w.isInvoking());
}

} // namespace
} // namespace lf
