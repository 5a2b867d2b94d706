// The yardstick for the game window's CPU: an SDL window of the game's size with the renderer the
// game asks for, cleared and presented at the game's frame rate and paced the same way, and
// nothing else. scripts/window-cpu runs it beside the game. --layer adds one window-sized layer
// over the clear, to show what a layer costs the renderer: "blend" a see-through fill, "copy" a
// texture copied without blending.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>

namespace {

struct Options {
    int width = 540;
    int height = 960;
    int rate = 120;
    double seconds = 15;
    std::string layer = "none";
};

// Reads name and value pairs over the defaults in o. An unknown name stops at once, and o may
// already be partly changed when the result is false.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        // atof gives 0 for text that is no number, so a bad value fails the range checks at the
        // end. For --layer the number is not used.
        double value = std::atof(argv[i + 1]);
        if (name == "--layer") {
            o.layer = argv[i + 1];
        } else if (name == "--width") {
            o.width = static_cast<int>(value);
        } else if (name == "--height") {
            o.height = static_cast<int>(value);
        } else if (name == "--rate") {
            o.rate = static_cast<int>(value);
        } else if (name == "--seconds") {
            o.seconds = value;
        } else {
            return false;
        }
    }
    bool knownLayer = o.layer == "none" || o.layer == "blend" || o.layer == "copy";
    // With the program name, complete pairs make argc odd. A lone "--rate" gives argc 2: the loop
    // never runs, and this test refuses it.
    return argc % 2 == 1 && knownLayer && o.width > 0 && o.height > 0 && o.rate > 0 && o.seconds > 0;
}

// Polling also pumps the window's events, so this has to run every frame for the window to stay
// responsive. Events other than quit are dropped.
bool closed() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: bare_window [--width W] [--height H] [--rate FPS] [--seconds S] "
                             "[--layer none|blend|copy]\n");
        return 2;
    }
    // The game's own window settings, so that only what is drawn differs.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.width, o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window skips the renderer, so the one null check below covers both failures and
    // SDL_GetError() still describes the first.
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = nullptr;
    if (o.layer == "copy") {
        // The colour is the opaque form of the clear colour (140, 199, 242), so the copied layer
        // looks like the bare window. The cast makes the pixel count a size_t product.
        std::vector<Uint32> pixels(static_cast<size_t>(o.width) * o.height, 0xff8cc7f2);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, o.width,
                                    o.height);
        // The pitch is in bytes: four for each ARGB8888 pixel of a row.
        SDL_UpdateTexture(picture, nullptr, pixels.data(), o.width * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    }
    using Clock = std::chrono::steady_clock;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.rate));
    Clock::time_point start = Clock::now(), deadline = start;
    long frames = 0;
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    while (!closed() && Clock::now() < end) {
        // Set again each frame because the blend layer leaves its own draw colour behind.
        SDL_SetRenderDrawColor(renderer, 140, 199, 242, 255);
        SDL_RenderClear(renderer);
        if (o.layer == "blend") {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, 20, 30, 50, 200);
            SDL_RenderFillRect(renderer, nullptr);
        } else if (picture) {
            SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        ++frames;
        // The deadline moves by a fixed period and not from the current time, so small oversleeps
        // do not add up.
        deadline += period;
        Clock::time_point now = Clock::now();
        // More than a whole period late, the schedule restarts from now instead of rushing frames
        // to catch up. At 120 frames/s the period is about 8.3 ms: 10 ms late restarts it, while 5
        // ms late keeps it and the sleep returns at once.
        if (deadline + period < now) {
            deadline = now;
            continue;
        }
        std::this_thread::sleep_until(deadline);
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("bare window: %.1f frames/s over %.1f s\n", static_cast<double>(frames) / elapsed, elapsed);
    // Released in reverse order of creation, as the texture depends on the renderer and the
    // renderer on the window.
    if (picture) {
        SDL_DestroyTexture(picture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
