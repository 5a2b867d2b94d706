/*
 * Covers the dispatcher between the kit and its attribution backends: Init() activates the
 * backends, initialises them and notifies listeners, after which events and consent are passed on.
 * Without attribution configured, the same calls reach no backend.
 */
#include "kit/core/MmpManager.hpp"

#include <gtest/gtest.h>

#include "support/KitFixture.hpp"

namespace lf {
namespace {

class Dispatcher : public test::KitFixture {};

TEST_F(Dispatcher, InitWakesEachBackendThenNotifiesAndOnlyThenCountsAsInitialised) {
    launch();
    ASSERT_FALSE(backend->gameObject().activeSelf());
    std::vector<bool> initSeenByHandler;
    // Records IsInit() from inside the notification; the false expected below shows that the flag
    // is set only after the listeners have run.
    mmp().OnMmpsInit.addListener([&] { initSeenByHandler.push_back(mmp().IsInit()); });
    mmp().Init();
    EXPECT_TRUE(backend->gameObject().activeInHierarchy());
    EXPECT_EQ(backend->initCount, 1);
    EXPECT_EQ(initSeenByHandler, std::vector<bool>{false});
    EXPECT_TRUE(mmp().IsInit());

    mmp().SendEvent("custom");
    mmp().SetConsent(true);
    EXPECT_EQ(backend->events, std::vector<std::string>{"custom"});
    EXPECT_EQ(backend->consents, std::vector<bool>{true});
}

TEST_F(Dispatcher, WithoutAttributionConfiguredNothingIsForwarded) {
    config.MmpAttribution = false;
    launch();
    EXPECT_TRUE(mmp().backends().empty());
    mmp().Init();
    mmp().SendEvent("custom");
    // The sent flag is stored although no backend receives the event.
    data().IncrementLevelPlayed(3, true);
    EXPECT_EQ(backend->initCount, 0);
    EXPECT_TRUE(backend->events.empty());
    EXPECT_TRUE(data().IsMmpEventSent("3_level_reached")) << "the milestone is spent all the same";
}

} // namespace
} // namespace lf
