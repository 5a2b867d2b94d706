#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/templates/GameTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SceneDrawList.hpp"
#include "game/enemy/BrainAnimation.hpp"
#include "game/presentation/PopupSpacing.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

constexpr Vec2 kViewport{540, 960};
constexpr float kRowSpacing = 0.5f; // the enemies' spacing in a row

// A row of kill popups in front of a camera at the origin looking along +z, as a row killed at once.
class KillPopupTest : public test::EngineFixture {
protected:
    KillPopupTest() { engine->createObject("Camera").addComponent<Camera>(); }

    void killRow(const char* clip, int count, float shift = 0, int firstValue = 25, float depth = 12) {
        float first = -kRowSpacing * static_cast<float>(count - 1) * 0.5f + shift;
        for (int i = 0; i < count; ++i) {
            Vec3 at{first + kRowSpacing * static_cast<float>(i), 0, depth};
            GameObject& popup = engine->instantiate(GameTemplates::killPopup(), at, Quat::identity());
            auto* brain = popup.getComponent<BrainAnimation>();
            brain->SetDeadValueText(firstValue + i);
            brain->PlayBrainAnimation(clip);
        }
        if (!together) {
            engine->frameHeadless();
        }
    }

    std::vector<SceneLabel> labels() { return SceneDrawList::build(*engine, kViewport).labels(); }

    void expectApart(const std::vector<SceneLabel>& shown, const std::string& when) {
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(overlap(shown[i], shown[j]))
                    << shown[i].text << " runs into " << shown[j].text << when;
            }
        }
    }

    bool together = false; // kills of the next rows come in the same frame

    // Two labels overlap when their text boxes (about 0.6 of the height per character) meet.
    static bool overlap(const SceneLabel& a, const SceneLabel& b) {
        float halfWidths = 0.3f * (a.pixelHeight * static_cast<float>(a.text.size()) +
                                   b.pixelHeight * static_cast<float>(b.text.size()));
        float halfHeights = 0.5f * (a.pixelHeight + b.pixelHeight);
        return std::fabs(a.position.x - b.position.x) < halfWidths &&
               std::fabs(a.position.y - b.position.y) < halfHeights;
    }
};

TEST_F(KillPopupTest, ARowKilledAtOnceShowsEveryNumberApart) {
    for (float shift : {0.0f, kRowSpacing * 0.5f}) {
        killRow("Brain", 5, shift);
        engine->runGameSeconds(0.4);
        std::vector<SceneLabel> shown = labels();
        ASSERT_EQ(shown.size(), 5u) << "one popup per kill";
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].text.substr(0, 1), "+");
        }
        expectApart(shown, " (row shifted by " + std::to_string(shift) + ")");
        engine->runGameSeconds(1);
        EXPECT_TRUE(labels().empty()) << "the popups are gone when their clip ends";
    }
}

// Far down the lane rows crowd into a few pixels while the numbers keep a readable size: a smash
// killing several rows at once must still show each number on its own.
TEST_F(KillPopupTest, ASmashThroughSeveralFarRowsKeepsEveryNumberApart) {
    engine->createObject("Spacing").addComponent<PopupSpacing>();
    together = true;
    for (int row = 0; row < 3; ++row) {
        killRow("Brain-2", 5, row % 2 ? kRowSpacing * 0.5f : 0, 10 + 5 * row,
                30 + 0.8f * static_cast<float>(row));
    }
    engine->frameHeadless();
    for (double at : {0.45, 0.7, 0.9}) {
        engine->runGameSeconds(at - engine->time().time);
        std::vector<SceneLabel> shown = labels();
        ASSERT_EQ(shown.size(), 15u) << "one popup per kill";
        expectApart(shown, " at " + std::to_string(at) + " s");
    }
}

TEST_F(KillPopupTest, PopupsFadeBeforeTheyGoAndTheSmashVariantPunchesBigger) {
    killRow("Brain", 1, 0, 25);
    killRow("Brain-2", 1, 0, 90);
    engine->runGameSeconds(0.1);
    std::vector<SceneLabel> early = labels();
    ASSERT_EQ(early.size(), 2u);
    float plain = 0, smash = 0;
    for (const SceneLabel& l : early) {
        EXPECT_FLOAT_EQ(l.color.a, 1) << "fully shown at first";
        (l.text == "+90" ? smash : plain) = l.pixelHeight;
    }
    EXPECT_GT(smash, plain * 1.2f) << "the smash variant is bigger at first";

    engine->runGameSeconds(0.6);
    for (const SceneLabel& l : labels()) {
        EXPECT_LT(l.color.a, 1) << l.text << " fades at the end";
    }
}

} // namespace
} // namespace lf
