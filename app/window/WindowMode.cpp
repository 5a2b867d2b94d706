#include "app/window/WindowMode.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>

#include <SDL2/SDL.h>

#include "app/window/BrowserProbe.hpp"
#include "app/window/GameWindow.hpp"
#include "app/window/PageOpener.hpp"
#include "app/window/SdlAudioBackend.hpp"
#include "engine/audio/SilentAudioBackend.hpp"
#include "engine/core/Engine.hpp"

namespace lf {

namespace {

#ifdef __linux__
bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

// The SDL output when the options ask for sound and a device opens; nullptr otherwise.
SdlAudioBackend* startSound(Engine& engine, const WindowOptions& options) {
    if (!options.sound) {
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->deviceOpen()) {
        return nullptr;
    }
    SdlAudioBackend* audio = backend.get();
    engine.setAudioBackend(std::move(backend));
    return audio;
}

// Runs the engine's quit; sources that stop their voices afterwards find a silent backend.
void quitGame(Engine& engine, SdlAudioBackend* audio) {
    engine.quit();
    if (audio) {
        engine.setAudioBackend(std::make_unique<SilentAudioBackend>());
    }
}

} // namespace

bool windowAvailable() {
#ifdef __linux__
    // Without either display variable SDL would only probe its way to an off-screen driver, and the
    // probing prints errors of its own.
    if (!hasEnvironment("DISPLAY") && !hasEnvironment("WAYLAND_DISPLAY") &&
        !hasEnvironment("SDL_VIDEODRIVER")) {
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    bool available = GameWindow::displayAttached();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return available;
}

int runWindowed(Engine& engine, const WindowOptions& options) {
    GameWindow window(options);
    if (!window.isOpen()) {
        std::cerr << "lanternfall: cannot open the window: " << window.error() << "\n";
        return 1;
    }
    PageOpener::install(engine);
    SdlAudioBackend* audio = startSound(engine, options);
    window.run(engine, options, audio);
    quitGame(engine, audio);
    return 0;
}

#ifdef __EMSCRIPTEN__
int runInBrowser(std::unique_ptr<Engine> engine, const WindowOptions& options) {
    struct Session {
        std::unique_ptr<Engine> engine;
        WindowOptions options;
        std::unique_ptr<GameWindow> window;
    };
    // The page's frames reach the game through this for as long as the page is open.
    auto* session = new Session{std::move(engine), options, nullptr};
    session->window = std::make_unique<GameWindow>(session->options);
    if (!session->window->isOpen()) {
        std::cerr << "lanternfall: cannot open the window: " << session->window->error() << "\n";
        return 1;
    }
    Engine& game = *session->engine;
    BrowserProbe::expose(game, *session->window);
    PageOpener::install(game);
    SdlAudioBackend* audio = startSound(game, session->options);
    session->window->runInBrowser(game, session->options, audio, [&game, audio] { quitGame(game, audio); });
    return 0;
}
#endif

} // namespace lf
