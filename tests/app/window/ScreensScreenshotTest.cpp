/*
 * Drives a booted game without a window, saves what it shows as PNG files and checks the pictures
 * for content rather than against stored images. The usual path is to boot, run some game time so
 * a screen settles, save and reload a shot, then look at the pixels under a canvas rectangle found
 * by object name. Canvas units and pixels match one to one on a 960-row picture, which lets a
 * rectangle be used directly as a pixel area. The last test reads the drawing statistics instead
 * of the pixels.
 */
#include <cstdlib>
#include <set>
#include <tuple>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/window/DrawStats.hpp"
#include "app/window/Screenshot.hpp"
#include "engine/ui/RectTransform.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The stage's screens as the headless screenshot shows them.
class ScreensScreenshot : public test::GameFixture {
protected:
    struct Shot {
        // Null until a shot has been loaded, and SDL_FreeSurface accepts null, so a test that
        // stops early still cleans up.
        SDL_Surface* surface = nullptr;
        ~Shot() { SDL_FreeSurface(surface); }
        uint32_t at(int x, int y) const {
            auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            // The mask drops the alpha byte, so two pixels compare equal when their red, green and
            // blue do.
            return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
        }
        // The pixels under a canvas rectangle (canvas y runs up, pixel rows down).
        std::vector<uint32_t> area(const Rect& canvas) const {
            std::vector<uint32_t> pixels;
            // Rows run from the rectangle's top edge down, with the end excluded: canvas y
            // 100..140 gives rows 820 to 859.
            for (int y = 960 - static_cast<int>(canvas.max.y); y < 960 - static_cast<int>(canvas.min.y);
                 ++y) {
                for (int x = static_cast<int>(canvas.min.x); x < static_cast<int>(canvas.max.x); ++x) {
                    pixels.push_back(at(x, y));
                }
            }
            return pixels;
        }
    };

    void take(Shot& shot, const char* file) {
        auto png = dataDir / file;
        // A failed ASSERT leaves just this method, not the calling test, and the shot then keeps
        // its null surface.
        ASSERT_TRUE(saveScreenshot(*engine, png));
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // at() reads four bytes per pixel, so the file's own format has to be converted first.
        shot.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }

    Rect rectOf(const char* name) {
        GameObject* o = engine->findObject(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object fails the test but yields an empty rectangle, which avoids following a
        // null pointer.
        return o ? o->getComponent<RectTransform>()->worldRect() : Rect{};
    }

    void tap(const char* name) {
        engine->input().pressPointer(rectOf(name).center());
        // The press needs a frame of its own to be noticed. The release is handled in the frames
        // the caller runs next, so a tap is followed by runGameSeconds.
        engine->frameHeadless();
        engine->input().releasePointer();
    }

    static size_t colours(const std::vector<uint32_t>& pixels) {
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
    }
};

TEST_F(ScreensScreenshot, EachTabShowsItsOwnIcon) {
    boot();
    engine->runGameSeconds(1);
    Shot shot;
    take(shot, "tabs.png");
    std::vector<std::vector<uint32_t>> icons;
    for (const char* tab : {"Tab HEROES", "Tab BATTLE", "Tab RANK"}) {
        GameObject* button = engine->findObject(tab);
        ASSERT_NE(button, nullptr) << tab;
        Transform* icon = button->transform().find("Icon");
        ASSERT_NE(icon, nullptr) << tab;
        // The unselected tabs' icons are drawn on the same ground, so compare them as pictures.
        icons.push_back(shot.area(icon->gameObject().getComponent<RectTransform>()->worldRect()));
        // A flat disc has its fill, its ground and some blended edge colours; more than 20
        // distinct values point to real artwork.
        EXPECT_GT(colours(icons.back()), 20u) << tab << " shows a picture, not a plain disc";
    }
    EXPECT_NE(icons[0], icons[2]) << "the two side tabs are told apart";
}

TEST_F(ScreensScreenshot, FullScreenOverlaysCoverTheBottomBar) {
    boot();
    engine->runGameSeconds(4);
    Rect bar = rectOf("BottomMenu");
    // A patch of 40 by 30 pixels near the bar's lower left corner, read from both shots at the
    // same place.
    Rect probe{{bar.min.x + 20, bar.min.y + 10}, {bar.min.x + 60, bar.min.y + 40}};
    Shot plain;
    take(plain, "bar.png");
    std::vector<uint32_t> uncovered = plain.area(probe);

    tap("SettingsButton");
    engine->runGameSeconds(1);
    ASSERT_NE(engine->findObject("SettingsPanel"), nullptr) << "the settings are open";
    Shot settings;
    take(settings, "settings.png");
    EXPECT_NE(settings.area(probe), uncovered) << "the settings panel's shade lies over the bar";
}

TEST_F(ScreensScreenshot, EachScreenIsDrawnInAFewSubmissions) {
    // Text, icons and fills come from one atlas, so neither labels nor pictures break the batches.
    boot();
    DrawStats stats;
    auto png = dataDir / "frame.png";
    engine->runGameSeconds(1);
    // The same file is overwritten by the later shots, as this test needs just the statistics.
    ASSERT_TRUE(saveScreenshot(*engine, png, kScreenshotWidth, kScreenshotHeight, &stats));
    EXPECT_LE(stats.submissions(), 10) << "the versus screen: " << stats.describe(0);
    EXPECT_GT(stats.uploads, 10) << "its glyphs and icons went into the atlas";
    engine->runGameSeconds(4);
    ASSERT_TRUE(saveScreenshot(*engine, png, kScreenshotWidth, kScreenshotHeight, &stats));
    EXPECT_LE(stats.submissions(), 10) << "the battle page: " << stats.describe(0);
    tap("Tab HEROES");
    engine->runGameSeconds(1);
    ASSERT_TRUE(saveScreenshot(*engine, png, kScreenshotWidth, kScreenshotHeight, &stats));
    EXPECT_LE(stats.submissions(), 10) << "the HEROES page: " << stats.describe(0);
}

} // namespace
} // namespace lf
