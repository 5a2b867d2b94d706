/*
 * Checks coroutine sequences that components start and the engine resumes. startSequence() runs
 * the body at once up to its first wait, and later frames carry it on when that wait is over; the
 * log lists show how far a body has got. A sequence belongs to the component that started it and
 * ends early when its handle stops it or its object is destroyed or switched off. Tests advance
 * time with runGameSeconds(), or with single frames where exact steps matter or game time stands
 * still.
 */
#include <string>
#include <vector>

#include "engine/tween/Tweener.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

using SequenceSemantics = test::EngineFixture;

struct Runner : Component {
    std::vector<std::string> log;
    // Goes through each kind of wait once and logs after it, so the last entry tells which wait is
    // holding the sequence.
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
    // Has no end of its own: it runs until it is stopped through its handle or together with its
    // object.
    Sequence forever() {
        for (;;) {
            log.push_back("tick");
            co_await nextFrame();
        }
    }
};

struct Chain : Component {
    std::vector<std::string> log;
    Sequence inner(const char* name, double seconds) {
        log.push_back(std::string(name) + " begins");
        // With zero seconds no wait is reached, so the body runs to its end without suspending.
        // The "quick" case depends on this.
        if (seconds > 0) {
            co_await waitSeconds(seconds);
        }
        log.push_back(std::string(name) + " ends");
    }
    Sequence outer() {
        log.push_back("outer begins");
        Sequence first = inner("first", 0.5);
        co_await first;
        log.push_back("after first");
        Sequence quick = inner("quick", 0);
        co_await quick;
        log.push_back("after quick");
        co_await nextFrame();
        log.push_back("outer ends");
    }
};

TEST_F(SequenceSemantics, AnAwaitedSequenceRunsInPlaceAndTheAwaitingOneGoesOnWhenItEnds) {
    auto& c = engine->createObject("c").addComponent<Chain>();
    SequenceHandle h = c.startSequence(c.outer());
    EXPECT_EQ(c.log, (std::vector<std::string>{"outer begins", "first begins"}))
        << "at once, to the first wait";
    engine->runGameSeconds(0.45);
    EXPECT_EQ(c.log.size(), 2u) << "the inner wait holds both";
    double ended = -1;
    // Goes frame by frame to catch the time at which the log grows. The limit of 2 s ends the loop
    // if that never happens, and ended then stays at -1 and fails the check below.
    while (ended < 0 && engine->time().time < 2) {
        engine->frameHeadless();
        if (c.log.size() > 2) {
            ended = engine->time().time;
        }
    }
    EXPECT_NEAR(ended, 0.5, 0.02);
    EXPECT_EQ(c.log, (std::vector<std::string>{"outer begins", "first begins", "first ends", "after first",
                                               "quick begins", "quick ends", "after quick"}))
        << "an inner sequence without waits goes on in the same step";
    EXPECT_TRUE(h.running());
    // The outer sequence is waiting in nextFrame(), so a single frame must finish it.
    engine->frameHeadless();
    EXPECT_EQ(c.log.back(), "outer ends");
    EXPECT_FALSE(h.running());
}

TEST_F(SequenceSemantics, StoppingTheAwaitingSequenceEndsTheAwaitedOneToo) {
    auto& c = engine->createObject("c").addComponent<Chain>();
    SequenceHandle h = c.startSequence(c.outer());
    engine->runGameSeconds(0.2);
    h.stop();
    engine->runGameSeconds(1);
    EXPECT_EQ(c.log, (std::vector<std::string>{"outer begins", "first begins"}));
    // Counted after a full second, longer than the inner wait of 0.5 s, so neither sequence was
    // left behind to resume later.
    EXPECT_EQ(engine->sequences().runningCount(), 0u);

    c.startSequence(c.outer());
    c.gameObject().destroy(); // mid-wait, with the object
    engine->runGameSeconds(1);
    EXPECT_EQ(engine->sequences().runningCount(), 0u);
}

TEST_F(SequenceSemantics, RunsAtOnceUntilTheFirstWaitAndResumesInOrder) {
    auto& r = engine->createObject("r").addComponent<Runner>();
    r.startSequence(r.waits(0.05));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    // Enough for 0.05 s of game time, then 0.05 s unscaled, then the two frame waits.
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
    // Passes the game wait of 0.5 s and leaves only about 0.05 s for the unscaled wait that
    // follows, so that one is still pending at the check.
    engine->runGameSeconds(0.55);
    EXPECT_EQ(r.log.back(), "after-game-wait");
    engine->time().timeScale = 0;
    // Frames are counted here because game time does not advance at scale 0, so it cannot measure
    // the unscaled wait.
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
    // Taken after the object was switched off, as startSequence() has already logged one tick by
    // then.
    size_t ticks = r.log.size();
    engine->frameHeadless();
    EXPECT_EQ(r.log.size(), ticks);
    EXPECT_EQ(engine->sequences().runningCount(), 0u);
}

TEST_F(SequenceSemantics, AHandleOfAnEndedSequenceLeavesTheOneReusingItsPlaceAlone) {
    auto& r = engine->createObject("r").addComponent<Runner>();
    SequenceHandle ended = r.startSequence(r.waits(0.05));
    engine->runGameSeconds(0.5);
    ASSERT_FALSE(ended.running());
    SequenceHandle next = r.startSequence(r.forever());
    // A handle that remembered only a place would stop next here. It also has to recognise that
    // its own sequence is over and do nothing.
    ended.stop();
    engine->frameHeadless();
    EXPECT_TRUE(next.running());
    EXPECT_FALSE(ended.running());
}

TEST_F(SequenceSemantics, SequenceMaySwitchOffItsOwnObject) {
    struct SelfStopper : Component {
        int after = 0;
        Sequence run() {
            co_await nextFrame();
            // This ends the sequence from inside its own body. The code still runs on to the next
            // co_await, so the first increment happens and the coroutine's state must stay alive
            // until then. It is never resumed after that, which leaves after at 1.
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
        // The pointer is taken by value so that the coroutine holds its own share of the tween
        // while it is suspended; a reference could outlive what it refers to.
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
    // Short of the tween's 0.25 s; the further 0.1 s below goes past it.
    engine->runGameSeconds(0.2);
    EXPECT_FALSE(w.done);
    engine->runGameSeconds(0.1);
    EXPECT_TRUE(w.done);

    int once = 0, repeated = 0;
    w.invoke([&] { ++once; }, 0.5f);
    w.invokeRepeating([&] { ++repeated; }, 0.1f, 0.2f);
    // The repeated call starts at 0.1 s and follows every 0.2 s, so it runs at 0.1, 0.3 and 0.5.
    // The single call is due at 0.5 as well, and 0.55 leaves room for frame steps.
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
