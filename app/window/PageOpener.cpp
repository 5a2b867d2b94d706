/*
 * Registers a callback on the engine's device that opens a URL by the platform's own means and
 * logs the outcome.
 */
#include "app/window/PageOpener.hpp"

#include <string>

#include <SDL2/SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Engine.hpp"
#include "engine/platform/Device.hpp"
#include "engine/platform/Log.hpp"

namespace lf {

namespace {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, openInNewTab, (const char* url), {
    Module.openUrl(UTF8ToString(url));
});
// clang-format on
#endif

} // namespace

void PageOpener::install(Engine& engine) {
    // The callback keeps this pointer, so the engine must outlive any call to it.
    Engine* game = &engine;
    engine.device().setUrlOpener([game](const std::string& url) {
#ifdef __EMSCRIPTEN__
        openInNewTab(url.c_str());
        game->log().info("Opening " + url + " in a new tab");
#else
        // Zero means the system accepted the request, not that the page has loaded.
        if (SDL_OpenURL(url.c_str()) != 0) {
            game->log().error("Could not open " + url + " in a browser: " + SDL_GetError());
            return;
        }
        game->log().info("Opened " + url + " in the browser");
#endif
    });
}

} // namespace lf
