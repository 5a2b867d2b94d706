#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lf {

class Engine;

struct WindowOptions {
    std::string title = "Lanternfall";
    // Window size in screen points; shrunk to fit the display, keeping its shape.
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool sound = true;
    bool pauseWhenUnfocused = true;
    // Ends the run after this much game time; 0 runs until the window closes or the game quits.
    double gameSeconds = 0;
    // Called before each frame once the window's events are in the input (an autoplayer, a log line).
    std::function<void(Engine&)> beforeFrame;
    // Polled also while the window is paused; true ends the run like closing the window.
    std::function<bool()> quitAsked;
    // Given, it receives a line of what the renderer submitted per frame every few seconds.
    std::function<void(const std::string&)> drawStatsLog;
};

// SDL can open a window here: its video starts on a real driver and a display is attached.
bool windowAvailable();

// Opens the game window and runs frames on real time until the window closes, the game asks to
// quit or the time is up; then runs the engine's quit (which Program::quit finishes). Plays sound
// through SDL while it runs.
// Returns 0, or 1 with a message on the standard error when no window can be opened.
int runWindowed(Engine& engine, const WindowOptions& options);

#ifdef __EMSCRIPTEN__
// The same in a browser page, which runs the frames after main returns and so keeps the engine:
// returns at once (0, or 1 with a message when no window can be opened).
int runInBrowser(std::unique_ptr<Engine> engine, const WindowOptions& options);
#endif

} // namespace lf
