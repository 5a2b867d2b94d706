/*
 * Owns the SDL window and renderer and drives the game's main loop. run() calls begin(), then
 * step() with pace() after each turn, then end(); the browser path hands the same stages to
 * BrowserLoop as hooks and leaves the timing to it. Events pass through the translator, which
 * receives the engine's input and returns signals that applySignal() turns into flags. Two
 * separate stops, paused_ and held_, keep step() from running engine frames, and both restart the
 * frame clock when they end.
 */
#include "app/window/GameWindow.hpp"
#include "app/window/IconPictures.hpp"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include "app/window/BrowserLoop.hpp"
#include "app/window/BrowserVibration.hpp"
#endif

#include "app/window/Letterbox.hpp"
#include "app/window/SdlAudioBackend.hpp"
#include "app/window/SdlRenderer.hpp"
#include "app/window/SdlRumble.hpp"
#include "app/window/WindowMode.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/storage/DataFolder.hpp"

namespace lf {

namespace {

// The longest a paused wait lasts: an event ends it sooner, and without one the loop still gets to
// ask quitAsked about five times a second.
constexpr int kPausedWaitMilliseconds = 200;
constexpr float kDisplayShare = 0.92f;
constexpr double kDrawStatsSeconds = 5;

// Shrinks the asked size to the display's usable area, keeping the portrait shape.
void fitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    // One factor for both sides keeps the shape, and the 1.0 prevents enlarging. 540 by 960 on a
    // usable 1366 by 728 gives 728 * 0.92 / 960, about 0.698, so 376 by 669.
    float fit = std::min({1.0f, usable.w * kDisplayShare / static_cast<float>(width),
                          usable.h * kDisplayShare / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
}

} // namespace

bool GameWindow::displayAttached() {
    // SDL returns null here until its video subsystem has started, so this is asked after
    // SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_GetNumVideoDisplays() < 1) {
        return false;
    }
    // These draw nowhere a person can see.
    for (const char* hidden : {"dummy", "offscreen", "evdev"}) {
        if (std::strcmp(driver, hidden) == 0) {
            return false;
        }
    }
    return true;
}

// A failed step stores its reason in error_ and returns early; the destructor then releases
// whatever had been made.
GameWindow::GameWindow(const WindowOptions& options) : pauseWhenUnfocused_(options.pauseWhenUnfocused) {
    // The hints come first because SDL reads them when video starts or when windows and textures
    // are created.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches are read as finger events (the translator drops the mouse events SDL makes from them),
    // so mouse clicks must not come back as made-up touches either.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // Set before the display check, so the destructor balances the successful start even when no
    // display is found.
    videoStarted_ = true;
    if (!displayAttached()) {
        error_ = std::string("no display (video driver ") + SDL_GetCurrentVideoDriver() + ")";
        return;
    }
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    fitToDisplay(width, height);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window_, 135, 240);
    setIcon();
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        // The software fallback is created without asking for vsync.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_);
}

void GameWindow::setIcon() {
    std::optional<std::vector<uint32_t>> pixels = IconPictures::draw(IconPictures::kGameIcon);
    if (!pixels) {
        return;
    }
    // The surface borrows the pixel array, which must outlive it. SDL_SetWindowIcon keeps its own
    // copy, so the surface can be freed straight after.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), IconPictures::kSize, IconPictures::kSize, 32,
                                           IconPictures::kSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

GameWindow::~GameWindow() {
    // Released in reverse order of creation, since the drawer uses the renderer and the renderer
    // belongs to the window.
    drawer_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Vec2 GameWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 GameWindow::canvasToWindow(Vec2 canvas) const {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW <= 0 || outH <= 0) {
        return {};
    }
    Vec2 pixel = Letterbox({static_cast<float>(outW), static_cast<float>(outH)}).toPixels(canvas);
    Vec2 size = windowSize();
    // The Letterbox works in output pixels, which outnumber window units on a high-DPI display:
    // pixel 600 of an output 1080 wide is x 300 in a window 540 wide.
    return {pixel.x * size.x / static_cast<float>(outW), pixel.y * size.y / static_cast<float>(outH)};
}

void GameWindow::run(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio) {
    if (!isOpen()) {
        return;
    }
    begin(engine, options, audio);
    while (step(engine, true)) {
        pace(engine);
    }
    end(engine);
}

#ifdef __EMSCRIPTEN__
void GameWindow::runInBrowser(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio,
                              std::function<void()> ended) {
    if (!isOpen()) {
        // The loop never starts in this case, so the caller's callback has to be run from here.
        ended();
        return;
    }
    begin(engine, options, audio);
    // A tab that loses focus (the address bar, another window) still shows the game; hiding pauses it.
    pauseWhenUnfocused_ = false;
    // The hooks capture this window and the engine without owning them and run after this function
    // has returned, so both must outlive the run.
    BrowserLoop::Hooks hooks;
    // The page stops calling while it is hidden, so nothing may wait here.
    hooks.step = [this, &engine] { return step(engine, false); };
    hooks.frameRate = [&engine] { return engine.time().effectiveFrameRate(); };
    hooks.diskSyncs = [&engine] { return engine.dataFolder().syncCount(); };
    hooks.visibility = [this, &engine](bool hidden) {
        applySignal(hidden ? WindowSignal::Hidden : WindowSignal::Shown, engine);
    };
    hooks.whileHidden = [&engine] { engine.tickPaused(); };
    hooks.turned = [this, &engine](bool turned) { setHeld(turned, engine); };
    hooks.ended = [this, &engine, ended = std::move(ended)] {
        end(engine);
        ended();
    };
    BrowserLoop::start(std::move(hooks));
}
#endif

void GameWindow::begin(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio) {
    audio_ = audio;
#ifdef __EMSCRIPTEN__
    motor_ = BrowserVibration::open();
#else
    motor_ = SdlRumble::open();
#endif
    // Without a motor the vibration switch still keeps the player's choice; taps only count.
    engine.haptics().setMotor(motor_.get());
    // Only the address is kept: the options must stay alive until end(), which in the browser
    // comes after runInBrowser() has returned.
    options_ = &options;
    engine.setRenderer(drawer_.get());
    SDL_StartTextInput();
    // Counts only when gameSeconds is above zero; step() ignores it otherwise.
    endTime_ = engine.time().time + options.gameSeconds;
    lastFrame_ = deadline_ = periodStart_ = Clock::now();
    drawnPeriod_ = {};
}

bool GameWindow::step(Engine& engine, bool waitWhilePaused) {
    // Events are handled first, so a quit or a pause takes effect before another frame runs.
    if (!pumpEvents(engine, waitWhilePaused) || (options_->quitAsked && options_->quitAsked())) {
        return false;
    }
    if (paused_ || held_) {
        // While stopped, the picture is drawn again only after a Redraw signal, once per request,
        // and the game does not advance. Returning true keeps the loop alive.
        if (std::exchange(redraw_, false)) {
            present(engine);
        }
        return true;
    }
    Clock::time_point now = Clock::now();
    double realSeconds = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options_->beforeFrame) {
        options_->beforeFrame(engine);
    }
    engine.frame(realSeconds);
    SDL_RenderPresent(renderer_);
    redraw_ = false;
    countDrawn(now);
    // Tested after the frame has been presented, so the last frame is still shown.
    return !engine.device().quitRequested() && !(options_->gameSeconds > 0 && engine.time().time >= endTime_);
}

void GameWindow::end(Engine& engine) {
    // The engine was given a raw pointer, so it must let go of the motor before the motor is
    // destroyed.
    engine.haptics().setMotor(nullptr);
    motor_.reset();
    SDL_StopTextInput();
    engine.setRenderer(nullptr);
    audio_ = nullptr;
    options_ = nullptr;
}

bool GameWindow::pumpEvents(Engine& engine, bool waitWhilePaused) {
    SDL_Event event;
    // Blocking is allowed only while paused and when the caller permits it; a running game polls
    // and goes on without events.
    bool have = paused_ && waitWhilePaused ? SDL_WaitEventTimeout(&event, kPausedWaitMilliseconds) != 0
                                           : SDL_PollEvent(&event) != 0;
    int outW = 0, outH = 0;
    // The size is read on each call, so a resize reaches the device before the next frame, and
    // this batch of events is mapped with one letterbox.
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    engine.device().setScreenSize(outW, outH);
    Letterbox letterbox({static_cast<float>(outW), static_cast<float>(outH)});
    Vec2 size = windowSize();
    for (; have; have = SDL_PollEvent(&event) != 0) {
        applySignal(translator_.handle(event, engine.input(), letterbox, size), engine);
    }
    return !quit_;
}

void GameWindow::applySignal(WindowSignal signal, Engine& engine) {
    switch (signal) {
    case WindowSignal::Quit:
        quit_ = true;
        break;
    case WindowSignal::Hidden:
        hidden_ = true;
        break;
    case WindowSignal::Shown:
        hidden_ = false;
        break;
    case WindowSignal::FocusLost:
        focused_ = false;
        break;
    case WindowSignal::FocusGained:
        focused_ = true;
        break;
    case WindowSignal::Redraw:
        redraw_ = true;
        break;
    case WindowSignal::None:
        return;
    }
    updatePause(engine);
}

void GameWindow::updatePause(Engine& engine) {
    // Hiding and losing focus are tracked apart: a window that regains focus while still hidden
    // stays paused.
    bool wanted = hidden_ || (pauseWhenUnfocused_ && !focused_);
    if (wanted == paused_) {
        return;
    }
    paused_ = wanted;
    if (paused_) {
        // The release may never arrive while the window is away; a held pointer would stick.
        translator_.releaseAll(engine.input());
    }
    engine.setPaused(paused_);
    if (audio_) {
        // Either stop keeps the sound off, so ending one while the other lasts does not start it
        // again.
        audio_->setDevicePaused(paused_ || held_);
    }
    if (!paused_) {
        // The time spent paused is not game time: the next frame starts the clock afresh.
        lastFrame_ = deadline_ = Clock::now();
    }
}

// Unlike updatePause(), this does not call engine.setPaused(); step() merely stops running frames
// until the hold ends.
void GameWindow::setHeld(bool held, Engine& engine) {
    if (held == held_) {
        return;
    }
    held_ = held;
    if (held_) {
        translator_.releaseAll(engine.input());
    } else {
        // Without this the time spent held would reach the engine as one very long frame.
        lastFrame_ = deadline_ = Clock::now();
    }
    if (audio_) {
        audio_->setDevicePaused(paused_ || held_);
    }
}

void GameWindow::present(Engine& engine) {
    drawer_->render(engine);
    SDL_RenderPresent(renderer_);
}

void GameWindow::countDrawn(Clock::time_point now) {
    if (!options_->drawStatsLog) {
        return;
    }
    // Relies on engine.frame() having just drawn, as it adds the drawer's counts for the latest
    // frame.
    drawnPeriod_.add(drawer_->lastFrame());
    double seconds = std::chrono::duration<double>(now - periodStart_).count();
    if (seconds >= kDrawStatsSeconds) {
        // The period closes on the first frame at or past five seconds, so its real length is
        // passed to keep the frame rate true.
        options_->drawStatsLog(drawnPeriod_.describe(seconds));
        drawnPeriod_ = {};
        periodStart_ = now;
    }
}

void GameWindow::pace(Engine& engine) {
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / engine.time().effectiveFrameRate()));
    // The deadline moves on from the previous one, not from now, so small delays are made up: at
    // 50 frames per second, a turn that ends 5 ms past the old deadline sleeps 15 ms instead of
    // 20.
    deadline_ += period;
    Clock::time_point now = Clock::now();
    if (deadline_ + period < now) {
        // Too far behind (a slow frame, a blocking present): start the schedule again from now.
        deadline_ = now;
        return;
    }
    std::this_thread::sleep_until(deadline_);
}

} // namespace lf
