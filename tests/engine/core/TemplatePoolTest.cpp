/*
 * Checks that a template pool hands used copies out again in the state a new copy would have.
 * Calling destroy() on a copy gives it back to the pool instead of releasing it, and the next
 * take() resets it and switches it on. Probes write their hooks to the fixture's journal, which
 * shows what a reused copy goes through. A copy whose parent or pool is gone must not come back.
 */
#include <string>
#include <vector>

#include "engine/core/TemplatePool.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// Writes its hooks into the journal as "<name>.<hook>" and counts its frames.
class Probe : public Component {
public:
    // A pointer because the component is made without arguments and wired afterwards; while it is
    // null, hooks leave no entry.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int value = 0; // set by the template, changed during a copy's life
    int frames = 0;

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        ++frames;
        note("frame");
    }
    void onDisable() override { note("disable"); }

private:
    void note(const char* hook) {
        if (journal) {
            journal->push_back(name + "." + hook);
        }
    }
};

class TemplatePoolTest : public test::EngineFixture {
protected:
    // The first function builds a new copy, the second prepares a used one. The second restores
    // value alone, since the journal and the name stay as they were set when the copy was built.
    TemplatePoolTest()
        : pool(*engine, Template{"copy",
                                 [this](GameObject& o) {
                                     auto& p = o.addComponent<Probe>();
                                     p.journal = &journal;
                                     p.name = "copy";
                                     p.value = 5;
                                 },
                                 [](GameObject& o) { o.getComponent<Probe>()->value = 5; }}) {}

    void frame() { engine->frameHeadless(); }

    // A member of the derived fixture, so it is destroyed before the engine it refers to.
    TemplatePool pool;
};

TEST_F(TemplatePoolTest, ACopyGivenBackTwiceIsHandedOutOnce) {
    GameObject& first = pool.take({}, Quat::identity());
    first.destroy();
    // The repeated call must not list the copy as idle a second time, or the two takes below would
    // both return the same object.
    first.destroy();
    EXPECT_EQ(pool.idleCount(), 1u);
    GameObject& again = pool.take({}, Quat::identity());
    GameObject& other = pool.take({}, Quat::identity());
    EXPECT_EQ(&again, &first);
    EXPECT_NE(&other, &first);
    EXPECT_FALSE(first.isDestroyed());
    EXPECT_TRUE(first.activeSelf());
}

TEST_F(TemplatePoolTest, ACopyComesBackAsAFreshOneWould) {
    GameObject& copy = pool.take({1, 2, 3}, Quat::identity());
    // Lets the copy start and tick before the other object exists, so at first the copy comes
    // earlier in the tick order.
    frame();
    GameObject& running = engine->createObject("running");
    auto& later = running.addComponent<Probe>();
    later.journal = &journal;
    later.name = "running";
    frame();
    // Stands for a change made during the copy's life; the next take() has to bring it back to 5.
    copy.getComponent<Probe>()->value = 9;
    copy.destroy();
    EXPECT_FALSE(copy.activeSelf());
    frame();
    journal.clear();

    GameObject& again = pool.take({4, 5, 6}, Quat::identity());
    ASSERT_EQ(&again, &copy);
    EXPECT_EQ(again.getComponent<Probe>()->value, 5);
    EXPECT_EQ(again.transform().position(), (Vec3{4, 5, 6}));
    // Switched on now, started at the next frame, and from then on ticked after what ran before.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.enable"}));
    journal.clear();
    frame();
    // The reused copy starts again and now ticks after the object that kept running, as a newly
    // made one would. There is no create entry, because the component was kept.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.start", "running.frame", "copy.frame"}));
}

TEST_F(TemplatePoolTest, AGivenBackCopyLosesItsPendingCalls) {
    GameObject& copy = pool.take({}, Quat::identity());
    int calls = 0;
    copy.getComponent<Probe>()->invoke([&] { ++calls; }, 0.1f);
    copy.destroy();
    // Brings the copy back into use before the delayed call was due at 0.1 s. The half second that
    // follows would let the call fire if it had survived.
    pool.take({}, Quat::identity());
    engine->runGameSeconds(0.5);
    EXPECT_EQ(calls, 0);
}

TEST_F(TemplatePoolTest, CopiesDestroyedForRealOrOutlivingThePoolAreNotReused) {
    GameObject& parent = engine->createObject("parent");
    GameObject& copy = pool.take(&parent.transform());
    copy.destroy();
    // The idle copy goes down with the parent it was taken under. The pool has to forget it, or
    // the next take() would return a released object.
    engine->destroy(parent);
    frame();
    EXPECT_EQ(pool.idleCount(), 0u);
    GameObject& fresh = pool.take(nullptr);
    EXPECT_FALSE(fresh.isDestroyed());

    auto shortLived = std::make_unique<TemplatePool>(*engine, pool.source());
    GameObject& orphan = shortLived->take(nullptr);
    shortLived.reset();
    // With its pool gone there is nowhere to give the copy back to, so destroy() really destroys
    // it.
    orphan.destroy();
    EXPECT_TRUE(orphan.isDestroyed());
}

} // namespace
} // namespace lf
