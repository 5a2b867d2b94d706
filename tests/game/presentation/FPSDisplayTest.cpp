/*
 * Feeds the display frames of a fixed length and compares the text it writes. The shown rate comes
 * from a running average of frame times that starts at zero, so early readings are far too high
 * and need many frames to settle.
 */
#include <cmath>

#include "engine/ui/Text.hpp"
#include "game/presentation/FPSDisplay.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

class FPSDisplayTest : public test::EngineFixture {
protected:
    FPSDisplayTest() {
        GameObject& o = engine->createObject("FrameRate");
        text = &o.addComponent<Text>();
        o.addComponent<FPSDisplay>().text = text;
    }

    void frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) {
            engine->frame(seconds);
        }
    }

    Text* text = nullptr;
};

TEST_F(FPSDisplayTest, AverageStartsFromZeroAndSettlesOnTheRealRate) {
    struct Case {
        int frames;
        const char* shown;
    };
    // After n frames at 60 fps the average is (1 - 0.9^n) / 60 seconds.
    const Case cases[] = {{1, "(600 fps)"}, {2, "(316 fps)"}, {10, "(92 fps)"}, {100, "(60 fps)"}};
    // The cases share one display and their frame numbers are totals, so only the difference is
    // run: 1, 1, 8 and 90 frames. After two, the average is 0.19 / 60 s, which shows as 316.
    int done = 0;
    for (const Case& c : cases) {
        frames(c.frames - done, 1.0 / 60);
        done = c.frames;
        EXPECT_EQ(text->text, c.shown) << "after " << c.frames << " frames";
    }
}

TEST_F(FPSDisplayTest, APausedGameStillShowsHowFastFramesCome) {
    engine->time().timeScale = 0;
    // The average must use time that ignores the time scale, which is zero here. After 150 frames
    // the weight left from the zero start is negligible.
    frames(150, 1.0 / 30);
    EXPECT_EQ(text->text, "(30 fps)");
}

TEST_F(FPSDisplayTest, RatesRoundToWholeNumbersHalvesUp) {
    EXPECT_EQ(FPSDisplay::format(59.5f), "(60 fps)");
    EXPECT_EQ(FPSDisplay::format(60.49f), "(60 fps)");
    EXPECT_EQ(FPSDisplay::format(0.4f), "(0 fps)");
}

} // namespace
} // namespace lf
