#include "app/window/WindowMode.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>

#include <SDL2/SDL.h>

#include "app/window/GameWindow.hpp"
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
    SdlAudioBackend* audio = nullptr;
    if (options.sound) {
        auto backend = std::make_unique<SdlAudioBackend>();
        if (backend->deviceOpen()) {
            audio = backend.get();
            engine.setAudioBackend(std::move(backend));
        }
    }
    window.run(engine, options, audio);
    engine.quit();
    if (audio) {
        // The device stops with the window; sources that stop their voices later find a silent backend.
        engine.setAudioBackend(std::make_unique<SilentAudioBackend>());
    }
    return 0;
}

} // namespace lf
