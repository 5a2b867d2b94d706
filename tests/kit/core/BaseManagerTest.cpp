/*
 * Checks how managers behave when they are destroyed: the hook fires for a destruction during play
 * but not while the app quits, and the static access to the root is cleared once the root is gone.
 */
#include "kit/core/BaseManager.hpp"

#include <gtest/gtest.h>

#include "support/KitFixture.hpp"

namespace lf {
namespace {

class CountingManager : public BaseManager {
public:
    // The counter belongs to the fixture, so it can still be read after the component has been
    // destroyed.
    explicit CountingManager(int& count) : count_(count) {}

protected:
    void OnDestroyNotQuitting() override { ++count_; }

private:
    int& count_;
};

class ManagerLifetime : public test::KitFixture {
protected:
    int destroyedInPlay = 0;
};

TEST_F(ManagerLifetime, OnlyADestructionDuringPlayIsReported) {
    GameObject& a = engine->createObject("a");
    a.addComponent<CountingManager>(destroyedInPlay);
    engine->destroy(a);
    engine->frameHeadless();
    EXPECT_EQ(destroyedInPlay, 1);

    GameObject& b = engine->createObject("b");
    auto& quitting = b.addComponent<CountingManager>(destroyedInPlay);
    // quit() marks the living manager first; the reset that destroys it then leaves the count at
    // 1.
    engine->quit();
    EXPECT_TRUE(quitting.isQuitting);
    engine.reset();
    EXPECT_EQ(destroyedInPlay, 1) << "destroyed while the app quits";
}

TEST_F(ManagerLifetime, ManagersLetGoOfTheRootWhenItGoes) {
    launch();
    engine->destroy(root->gameObject());
    engine->frameHeadless();
    EXPECT_EQ(BKManager::instance, nullptr);
    EXPECT_EQ(BaseManager::bkManager(), nullptr);
}

} // namespace
} // namespace lf
