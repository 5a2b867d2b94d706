/*
 * Runs an engine without a window, lets a HouseAdNetwork show a banner and then an interstitial,
 * and judges both by pixels of the written screenshots. The fixture hands the network to the
 * engine and steps time frame by frame. Expected colours come from the creative that the network
 * reports as on screen, so the test holds whichever creative was picked.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "app/window/Screenshot.hpp"
#include "engine/core/Engine.hpp"
#include "kit/ads/HouseAdNetwork.hpp"
#include "kit/ads/HouseCreative.hpp"
#include "support/EngineFixture.hpp"

namespace lf {
namespace {

// One pixel of a written PNG (540 x 960, so canvas units are pixels with y turned over).
SDL_Color pixelAt(const std::filesystem::path& png, int x, int y) {
    // Stays the result when the PNG can't be loaded. Otherwise the picture is converted to
    // ARGB8888 first, since the shifts below rely on that layout.
    SDL_Color out{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) {
        return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    uint32_t p = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    SDL_FreeSurface(s);
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
}

// Sum of the channel differences, from 0 to 765, with alpha ignored. The float channels are
// clamped and scaled to 0..255 first, so 0.5 compares as 128.
int distance(SDL_Color a, Color b) {
    auto c = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
    return std::abs(a.r - c(b.r)) + std::abs(a.g - c(b.g)) + std::abs(a.b - c(b.b));
}

int distance(SDL_Color a, SDL_Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class HouseAdScreenshot : public test::EngineFixture {
protected:
    HouseAdScreenshot() {
        HouseAdSettings s;
        s.fillRate = 1;
        s.displayFailureRate = 0;
        s.interstitialCloseAfterSeconds = 3;
        // The engine takes ownership, so the raw pointer is fetched before the move and stays
        // usable only as long as the engine keeps the network.
        auto owned = std::make_unique<HouseAdNetwork>(*engine, s, 5);
        network = owned.get();
        engine->setAdMediation(std::move(owned));
    }

    void seconds(double s) {
        // Runs whole frames and drops a fraction: 3 seconds at 60 frames a second are 180 frames.
        // The rate is read again on each pass.
        for (int i = 0; i < static_cast<int>(s * engine->time().effectiveFrameRate()); ++i) {
            engine->frameHeadless();
        }
    }

    std::filesystem::path shot(const char* name) {
        auto png = dataDir / name;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(saveScreenshot(*engine, png));
        return png;
    }

    HouseAdNetwork* network = nullptr;
};

TEST_F(HouseAdScreenshot, BannerInItsStripThenAnInterstitialOverEverythingWithItsCloseButtonLater) {
    network->initializeSdk();
    seconds(0.2);
    network->createBanner("b", BannerPosition::BottomCenter);
    network->showBanner("b");
    network->loadInterstitial("i");
    seconds(3);
    ASSERT_TRUE(network->bannerOnScreen());
    auto playing = shot("banner.png");
    const HouseCreative& banner = HouseCreative::byId(network->bannerOnScreen()->ad.creativeIdentifier);
    EXPECT_LT(distance(pixelAt(playing, 395, 957), banner.background), 6) << "the strip's bottom row";
    EXPECT_GT(distance(pixelAt(playing, 395, 960 - 80), banner.background), 6) << "nothing above the strip";

    network->showInterstitial("i", "", "");
    engine->frameHeadless();
    auto opened = shot("interstitial.png");
    const HouseCreative& ad = HouseCreative::byId(network->fullScreen()->ad.creativeIdentifier);
    EXPECT_LT(distance(pixelAt(opened, 55, 700), ad.background), 6) << "the creative's card";
    // Longer than the 3 seconds set in interstitialCloseAfterSeconds, so the button is due by the
    // next shot.
    seconds(3.2);
    auto closable = shot("closable.png");
    EXPECT_GT(distance(pixelAt(closable, 500, 40), pixelAt(opened, 500, 40)), 30) << "the close button came";
}

} // namespace
} // namespace lf
