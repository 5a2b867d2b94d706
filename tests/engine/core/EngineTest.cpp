/*
 * Pins down the order in which the engine calls component hooks, and when scene loads,
 * destruction, template copies and time scaling take effect. Probes append "name:hook" entries to
 * a shared journal, which the tests compare after stepping the engine by hand. Several requests
 * only take full effect in a later frame, so a number of tests look at the state both before and
 * after frameHeadless().
 */
#include <string>
#include <vector>

#include "engine/core/Weak.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

using test::EngineFixture;

// Writes every hook it receives into a shared journal.
class Probe : public Component {
public:
    // Keeps a reference to the journal, which must outlive the probe because even the destroy hook
    // writes to it.
    Probe(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    int frames = 0;

protected:
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        // Notes the first tick alone, so a journal does not depend on how many frames ran, while
        // the counter goes on.
        if (frames++ == 0) {
            note("frame");
        }
    }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::vector<std::string>& journal_;
    std::string name_;
};

using EngineSemantics = EngineFixture;

TEST_F(EngineSemantics, SceneBuildRunsAllCreationsThenSwitchOnsAndStartsBeforeTheFirstTick) {
    engine->addScene("only", [&](Engine& e) {
        e.createObject("a").addComponent<Probe>(journal, "a");
        e.createObject("b").addComponent<Probe>(journal, "b");
    });
    engine->loadScene(0);
    EXPECT_TRUE(journal.empty()) << "a load waits for the next frame";
    engine->frameHeadless();
    // One frame performs the load and also the first tick. The hooks are grouped by phase, not by
    // object: b is created before a is enabled, so an enable or start hook can count on the other
    // objects of the scene being created.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable", "a:start",
                                                 "b:start", "a:frame", "b:frame"}));
}

TEST_F(EngineSemantics, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
    engine->frameHeadless();
    auto& probe = engine->createObject("late").addComponent<Probe>(journal, "late");
    // On a running engine addComponent() itself runs create and enable, without waiting for a
    // frame; start and the first tick follow in the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"late:create", "late:enable"}));
    engine->frameHeadless();
    EXPECT_EQ(probe.frames, 1);
    EXPECT_EQ(journal.back(), "late:frame");
}

TEST_F(EngineSemantics, InactiveObjectIsCreatedOnlyWhenFirstSwitchedOn) {
    auto& parent = engine->createObject("parent");
    parent.setActive(false);
    auto& child = engine->createObject("child", &parent.transform());
    child.addComponent<Probe>(journal, "child");
    // The child is switched on itself, but its inactive parent holds back even the create hook.
    // Switching the parent on then runs create and enable together.
    EXPECT_TRUE(journal.empty());
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:create", "child:enable"}));
    parent.setActive(false);
    EXPECT_EQ(journal.back(), "child:disable");
}

TEST_F(EngineSemantics, DestroyIsDeferredToTheEndOfTheFrameButWeakReferencesDropAtOnce) {
    auto& parent = engine->createObject("parent");
    auto& child = engine->createObject("child", &parent.transform());
    child.addComponent<Probe>(journal, "child");
    Weak<GameObject> weakParent(&parent);
    Weak<Probe> weakProbe(child.getComponent<Probe>());
    // Watches the allocation, whereas Weak follows the object's life in the game. Between
    // destroy() and the end of the frame the two disagree.
    std::weak_ptr<GameObject> memory = child.weakSelf();

    parent.destroy();
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakProbe);
    EXPECT_FALSE(memory.expired()) << "still allocated until the frame ends";
    // Destroying the parent disables the child's component at once, while the destroy hook waits
    // for the frame.
    EXPECT_EQ(journal.back(), "child:disable");
    engine->frameHeadless();
    EXPECT_TRUE(memory.expired());
    EXPECT_EQ(journal.back(), "child:destroy");
}

TEST_F(EngineSemantics, SceneLoadReplacesTheSceneAndKeepsObjectsThatSurviveLoads) {
    engine->addScene("first", [&](Engine& e) {
        e.createObject("old").addComponent<Probe>(journal, "old");
        auto& keeper = e.createObject("keeper");
        e.dontDestroyOnLoad(keeper);
    });
    engine->addScene("second", [&](Engine& e) { e.createObject("new").addComponent<Probe>(journal, "new"); });
    engine->loadScene(0);
    engine->frameHeadless();
    // Drops the entries of the first load, so the comparison below holds just the change of
    // scenes.
    journal.clear();

    engine->loadScene(1);
    engine->frameHeadless();
    // The old scene is disabled and destroyed completely before the new one is created, so objects
    // of the two do not meet, apart from those kept across loads.
    EXPECT_EQ(journal, (std::vector<std::string>{"old:disable", "old:destroy", "new:create", "new:enable",
                                                 "new:start", "new:frame"}));
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_NE(engine->findObject("keeper"), nullptr);
    EXPECT_EQ(engine->findObject("old"), nullptr);
}

TEST_F(EngineSemantics, TemplateCopiesAreWiredBeforeTheirHooksRun) {
    struct Wired : Component {
        int value = 0;
        int seenAtCreate = -1;
        // Records what the hook saw: 0 would mean it ran before the template set the value, and -1
        // that it did not run at all.
        void onCreate() override { seenAtCreate = value; }
    };
    // The value is set after addComponent() has returned, so instantiate() has to hold the create
    // hook back until this function is done.
    Template tmpl{"copy", [](GameObject& o) { o.addComponent<Wired>().value = 42; }};
    auto& copy = engine->instantiate(tmpl, {1, 2, 3}, Quat::identity());
    EXPECT_EQ(copy.getComponent<Wired>()->seenAtCreate, 42);
    EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(EngineSemantics, TimeScaleScalesGameTimeOnlyAndStopsPhysicsSteps) {
    struct Stepper : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    auto& stepper = engine->createObject("s").addComponent<Stepper>();
    engine->frame(0.1);
    int stepsAtFullSpeed = stepper.steps;
    EXPECT_EQ(stepsAtFullSpeed, 5) << "0.1 s holds five fixed steps";
    engine->time().timeScale = 0;
    engine->frame(0.1);
    EXPECT_EQ(stepper.steps, stepsAtFullSpeed);
    // The second frame added 0.1 s of real time but no game time, hence 0.1 here and 0.2 below.
    EXPECT_NEAR(engine->time().time, 0.1, 1e-6);
    EXPECT_NEAR(engine->time().unscaledTime, 0.2, 1e-6);
    // The time scale is still 0, so the cap is read from the unscaled step.
    engine->frame(5.0);
    EXPECT_NEAR(engine->time().unscaledDeltaTime, Time::kMaxFrameSeconds, 1e-6) << "long frames are capped";
}

TEST_F(EngineSemantics, HeadlessFramesFollowTheTargetFrameRate) {
    engine->time().targetFrameRate = 120;
    engine->frameHeadless();
    // No duration is passed to frameHeadless(), so the step comes from the target rate: 1/120 s.
    EXPECT_FLOAT_EQ(engine->time().deltaTime, 1.0f / 120);
}

} // namespace
} // namespace lf
