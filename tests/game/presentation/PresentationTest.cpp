/*
 * Adds coin effects, a crowd, a frame-rate overlay and interface animations to a booted stage and
 * checks them together with the managers already there. Unlike tests of single components, these
 * follow a result across systems, such as coins that fly in the world yet land on a canvas counter
 * and change its text. Some pieces are built by the tests after boot, others are looked up by name
 * in the scene.
 */
#include <cmath>

#include "content/scenes/Presentation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraView.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/enemy/EnemySpawner.hpp"
#include "game/flow/GameManager.hpp"
#include "game/presentation/CrowdMovement.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "game/presentation/ParticleManager.hpp"
#include "game/presentation/TweenAnimations.hpp"
#include "game/presentation/UIManager.hpp"
#include "game/ui/InGameUIManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The presentation pieces built into a booted stage scene, as its builder would.
class PresentationTest : public test::GameFixture {
protected:
    // Reached through the UI manager's instance, so it can be used only after boot.
    GameObject& coinCounter() { return UIManager::instance->coinText->gameObject(); }
};

TEST_F(PresentationTest, RewardCoinsLandOnTheCounterTwentyEach) {
    boot();
    ParticleManager& particles = Presentation::buildStageEffects(*engine, &coinCounter());

    // The landing point is seen right where the counter is drawn.
    Camera& camera = *engine->findComponents<Camera>().front();
    // Projects the world-space target with the canvas reference size as the picture size, so its
    // pixels and the counter's canvas units have the same scale.
    CameraView view(camera, Canvas::kReferenceSize);
    Vec2 pixel = view.toPixels(view.toView(particles.coinTarget->position()));
    Vec2 counter = coinCounter().getComponent<RectTransform>()->worldRect().center();
    EXPECT_NEAR(pixel.x, counter.x, 0.5f);
    // Pixel rows count down from the top while canvas heights count up from the bottom, so one of
    // the two has to be flipped.
    EXPECT_NEAR(pixel.y, Canvas::kReferenceSize.y - counter.y, 0.5f);

    int before = GameManager::instance->coinCount;
    Presentation::flyCoinsFromCanvas(*engine, {270, 400}, 3);
    engine->runGameSeconds(3);
    // Three coins of twenty make 60, added to whatever the stage had already credited.
    EXPECT_EQ(GameManager::instance->coinCount, before + 60);
    EXPECT_EQ(UIManager::instance->coinText->text, std::to_string(before + 60));
    EXPECT_EQ(engine->findObject("Coin"), nullptr);
}

TEST_F(PresentationTest, SpectatorsWalkTheirLoopBesideTheLane) {
    boot();
    Presentation::buildCrowd(*engine);
    auto crowd = engine->findComponents<CrowdMovement>();
    ASSERT_FALSE(crowd.empty());
    std::vector<float> startProgress;
    // The members need a frame to start before their progress can serve as a starting value.
    engine->frameHeadless();
    for (CrowdMovement* m : crowd) {
        startProgress.push_back(m->currentProgress());
    }
    engine->runGameSeconds(5);
    for (size_t i = 0; i < crowd.size(); ++i) {
        SCOPED_TRACE(i);
        Vec3 at = crowd[i]->transform().position();
        EXPECT_TRUE(crowd[i]->enabled());
        EXPECT_GT(at.x, 6.0f);
        EXPECT_LT(at.x, 10.0f);
        // Progress falls back to 0 when a lap closes, so the difference can be negative. Adding 1
        // before taking the remainder corrects this: from 0.95 to 0.05 gives -0.9 + 1 = 0.1 of a
        // lap.
        float walked = std::fmod(crowd[i]->currentProgress() - startProgress[i] + 1.0f, 1.0f);
        // Five seconds at 1 to 2 units a second are 5 to 10 units, or about 0.08 to 0.17 of the
        // loop, so 0.05 leaves a margin for slower walking.
        EXPECT_GT(walked, 0.05f) << "about 1 to 2 units a second round a loop of about 60";
    }
}

TEST_F(PresentationTest, FrameRateOverlayIsOffUntilToggled) {
    boot();
    FPSDisplay& display = Presentation::buildFrameRateOverlay(*engine);
    engine->frameHeadless();
    EXPECT_FALSE(Presentation::frameRateShown(*engine));
    // The toggle returns the new state, true when the overlay is now shown.
    EXPECT_TRUE(Presentation::toggleFrameRate(*engine));
    frames(30);
    // Only the form of the text is checked, since the number depends on the average of the frames
    // so far.
    EXPECT_EQ(display.text->text.front(), '(');
    EXPECT_NE(display.text->text.find(" fps)"), std::string::npos);
    EXPECT_FALSE(Presentation::toggleFrameRate(*engine));
    EXPECT_FALSE(display.gameObject().activeInHierarchy());
}

// The spawner's counters are a tester's diagnostics: they show with the frame rate, in a tester's
// build only, and the spawner keeps them up to date meanwhile.
TEST_F(PresentationTest, TheSpawnersCountersShowOnlyWithTheFrameRateInATestersBuild) {
    boot();
    std::vector<GameObject*> counters = engine->findObjectsNamed("DebugCounters");
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_FALSE(counters[0]->activeInHierarchy());
    EnemySpawner& spawner = *EnemySpawner::instance;
    // Both texts must hang under the hidden parent, because that one object's activity is what
    // shows or hides them.
    EXPECT_EQ(spawner.totalEnemiesSpawnedText->transform().parent(), &counters[0]->transform());
    EXPECT_EQ(spawner.totalEnemiesInSceneText->transform().parent(), &counters[0]->transform());
    InGameUIManager::instance->btn_IncreaseEnemyLevel->click();
    engine->runGameSeconds(6);
    // Looks for a digit other than 0, since a text with only zeros would not prove that the
    // spawner had written a count.
    EXPECT_NE(spawner.totalEnemiesSpawnedText->text.find_first_of("123456789"), std::string::npos)
        << "written while hidden: " << spawner.totalEnemiesSpawnedText->text;

    Presentation::toggleFrameRate(*engine);
    // Comparing with the build kind lets the test hold in both: a tester's build shows the
    // counters, and any other keeps them hidden although the frame rate was toggled.
    EXPECT_EQ(counters[0]->activeInHierarchy(), Presentation::testerBuild());
    Presentation::toggleFrameRate(*engine);
    EXPECT_FALSE(counters[0]->activeInHierarchy());
}

// The gift counter counts the gift coins of this stage's rank screen: it is not shown while the
// stage plays, and rises on the rank screen as the gift is paid.
TEST_F(PresentationTest, TheGiftCounterRisesOnTheRankScreenWhereTheGiftIsPaid) {
    prefs().setInt("PlayerRank", 19801); // a win passes the gift row of 19800
    boot();
    Text& counter = *UIManager::instance->coinText;
    engine->runGameSeconds(4);
    EXPECT_FALSE(counter.gameObject().activeInHierarchy()) << "nothing to count while the stage plays";
    InGameUIManager& run = *InGameUIManager::instance;
    // Reaching the points needed clears the stage. The following frame comes before the button is
    // looked up and clicked.
    run.SetStageSliderCurrentProgressUI(run.int_pointsToClearTheStage);
    frames(1);
    ASSERT_TRUE(engine->findObject("NextStageButton")->getComponent<Button>()->click());
    // Polls every half second for at most 30 s, so the test does not depend on the exact length of
    // the rank screen's sequence.
    for (int i = 0; i < 60 && !engine->findObject("NextMatchButton"); ++i) {
        engine->runGameSeconds(0.5);
    }
    ASSERT_NE(engine->findObject("NextMatchButton"), nullptr);
    // Gives the counter time to finish rising, as the total of 200 is compared exactly.
    engine->runGameSeconds(2);
    EXPECT_TRUE(counter.gameObject().activeInHierarchy());
    EXPECT_EQ(counter.text, "200");
    GameObject* caption = engine->findObject("RewardCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getComponent<Text>()->text, "GIFT COINS");
}

TEST_F(PresentationTest, HelpersAnimateAnyInterfaceElement) {
    boot();
    GameObject& badge = *engine->findObject("CoinCounter");
    Presentation::addPulse(badge, 0.1f, 0.5f);
    // Both start outside the possible range, so the first sample replaces them. The pulse of 0.1
    // around scale 1 should then reach 0.9 and 1.1, with a tolerance because frames need not hit
    // the exact peaks.
    float low = 10, high = 0;
    for (int i = 0; i < 120; ++i) {
        engine->frameHeadless();
        low = std::min(low, badge.transform().localScale().x);
        high = std::max(high, badge.transform().localScale().x);
    }
    EXPECT_NEAR(low, 0.9f, 0.01f);
    EXPECT_NEAR(high, 1.1f, 0.01f);

    GameObject& panel = UIManager::instance->settingsPanel->gameObject().transform().child(0)->gameObject();
    // Attached while the settings panel is still hidden, so that its activation starts the pop-in.
    // The scale must be zero at once, before any frame runs, or the panel would flash at full
    // size.
    Presentation::addPopIn(panel);
    UIManager::instance->ActivateSettingsPanel();
    EXPECT_EQ(panel.transform().localScale(), Vec3{});
    engine->runGameSeconds(0.5);
    EXPECT_NEAR(panel.transform().localScale().x, 1, 1e-4);

    // The backdrop becomes the first child, pushing the existing content back by one place, and
    // later children are drawn over it.
    RawImage& backdrop = Presentation::addScrollingBackdrop(*engine, panel.transform(), Color{1, 1, 1, 0.1f});
    EXPECT_EQ(panel.transform().child(0), &backdrop.transform()) << "drawn behind the panel's content";
    float x = backdrop.uvRect.min.x;
    // Scrolling moves the texture window and not the element, so the change is read from the left
    // edge of the uv rectangle.
    frames(10);
    EXPECT_GT(backdrop.uvRect.min.x, x);
}

} // namespace
} // namespace lf
