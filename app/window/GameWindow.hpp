#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/window/DrawStats.hpp"
#include "app/window/InputTranslator.hpp"
#include "engine/core/Math.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace lf {

class Engine;
class HapticsMotor;
class SdlRenderer;
class SdlAudioBackend;
class Letterbox;
struct WindowOptions;

// The desktop window: a resizable, high-DPI aware SDL window with a (vsynced where possible)
// renderer. Its loop feeds window events to the engine's input, pauses the app while it is hidden
// or unfocused and paces frames to the game's target rate by sleeping. One per run.
class GameWindow {
public:
    explicit GameWindow(const WindowOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // With SDL video started: its driver shows windows to a person and a display is attached.
    static bool displayAttached();

    bool isOpen() const { return renderer_ != nullptr; }
    // Where a canvas point (canvas units) shows, in window coordinates (the ones pointer events use).
    Vec2 canvasToWindow(Vec2 canvas) const;
    // Why the window could not be opened.
    const std::string& error() const { return error_; }

    // Runs frames until the window closes, the game asks to quit or the options' time is up; the
    // audio backend, if given, is paused along with the app.
    void run(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio);
#ifdef __EMSCRIPTEN__
    // The same frames driven by the page's animation frames: returns at once, and calls ended once
    // the run is over. The window, engine and options must live as long as the page.
    void runInBrowser(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio,
                      std::function<void()> ended);
#endif

private:
    using Clock = std::chrono::steady_clock;

    void begin(Engine& engine, const WindowOptions& options, SdlAudioBackend* audio);
    void setIcon();
    // One turn of the loop: the events, then a frame unless paused. False once the run is over.
    bool step(Engine& engine, bool waitWhilePaused);
    void end(Engine& engine);
    // False once the window asked to close.
    bool pumpEvents(Engine& engine, bool waitWhilePaused);
    void applySignal(WindowSignal signal, Engine& engine);
    void updatePause(Engine& engine);
    void setHeld(bool held, Engine& engine);
    void present(Engine& engine);
    void pace(Engine& engine);
    // Adds the frame just drawn to the --draw-stats period, logging it when it is over.
    void countDrawn(Clock::time_point now);
    Vec2 windowSize() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    InputTranslator translator_;
    std::string error_;
    bool videoStarted_ = false;
    bool hidden_ = false;
    bool focused_ = true;
    bool paused_ = false;
    // A phone turned on its side: the game's frames hold until it is upright again, without
    // telling the app it paused.
    bool held_ = false;
    bool quit_ = false;
    bool redraw_ = false;
    bool pauseWhenUnfocused_ = true;
    SdlAudioBackend* audio_ = nullptr;
    // The vibration the haptics play on while the loop runs; none without a device.
    std::unique_ptr<HapticsMotor> motor_;
    const WindowOptions* options_ = nullptr;
    double endTime_ = 0;
    Clock::time_point lastFrame_;
    Clock::time_point deadline_;
    DrawStats drawnPeriod_;
    Clock::time_point periodStart_;
};

} // namespace lf
