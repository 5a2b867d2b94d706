/*
 * Boots the whole game, opens the kit's panel by tapping two buttons, and checks the saved
 * screenshot by brightness and contrast. Exact colours and text aren't compared, so the limits are
 * loose on purpose of the check: a light box, a darker game around it, and enough marks where the
 * version line belongs.
 */
#include <cstdlib>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/window/Screenshot.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "kit/settings/SettingManager.hpp"
#include "support/GameFixture.hpp"

namespace lf {
namespace {

// The kit's panel drawn over a running stage, as the headless screenshot shows it.
class KitPanelScreenshot : public test::GameFixture {
protected:
    // Reads the pixel as ARGB8888, so the surface must have been converted to that format.
    static SDL_Color pixel(SDL_Surface* s, int x, int y) {
        auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }
    static int distance(SDL_Color a, SDL_Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The release comes after the frame, so that frame sees the pointer held on the button's
    // centre. A failed ASSERT leaves only this function; the test itself carries on.
    void tap(const char* name) {
        GameObject* o = engine->findObject(name);
        ASSERT_NE(o, nullptr) << name;
        engine->input().pressPointer(o->getComponent<RectTransform>()->worldRect().center());
        engine->frameHeadless();
        engine->input().releasePointer();
    }
};

TEST_F(KitPanelScreenshot, ShowsThePanelBoxWithItsVersionLineOverTheGame) {
    boot();
    engine->runGameSeconds(4);
    tap("SettingsButton");
    tap("MoreButton");
    // Gives the engine a frame after the last tap's release.
    engine->frameHeadless();
    ASSERT_TRUE(BKManager::instance->settingManager->content->activeInHierarchy());
    auto png = dataDir / "kit-panel.png";
    ASSERT_TRUE(saveScreenshot(*engine, png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);

    // The box spans canvas x 50..490 and y 220..740; its version line is centred 40 units above
    // its bottom edge (pixel row 700).
    SDL_Color box = pixel(shot, 100, 640);
    EXPECT_GT(box.r + box.g + box.b, 3 * 220) << "a light box";
    SDL_Color outside = pixel(shot, 20, 900);
    EXPECT_LT(outside.r + outside.g + outside.b, box.r + box.g + box.b - 200) << "the game lies in shade";
    int ink = 0;
    // Looks at 21 rows around row 700, staying inside the box's sides. Pixels that differ clearly
    // from the box colour count as ink.
    for (int y = 690; y <= 710; ++y) {
        for (int x = 100; x < 440; ++x) {
            ink += distance(pixel(shot, x, y), box) > 90 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 40) << "the version line is drawn";
    SDL_FreeSurface(shot);
}

} // namespace
} // namespace lf
