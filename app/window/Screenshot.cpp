/*
 * Draws one frame into a surface in memory and saves that surface as a picture, cleaning up on
 * each failure path. The objects are torn down inside out: the drawer leaves its inner scope while
 * the SDL renderer that owns its textures still exists, then the renderer goes, then the surface.
 * The picture is written once the renderer is gone.
 */
#include "app/window/Screenshot.hpp"

#include <system_error>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/window/SdlRenderer.hpp"

namespace lf {

namespace {

bool writePngAtomically(SDL_Surface* surface, const std::filesystem::path& png) {
    std::filesystem::path temporary = png;
    // Appended to the whole name, so shot.png gives shot.png.tmp in the same directory, where a
    // rename replaces the old picture in one step.
    temporary += ".tmp";
    std::error_code error;
    if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    std::filesystem::rename(temporary, png, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

bool saveScreenshot(Engine& engine, const std::filesystem::path& png, int width, int height,
                    DrawStats* stats) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        return false;
    }
    bool saved = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
        {
            SdlRenderer drawer(renderer);
            drawer.render(engine);
            // SDL may queue draw commands; flushing runs them, so the surface holds the finished
            // frame.
            SDL_RenderFlush(renderer);
            if (stats) {
                *stats = drawer.lastFrame();
            }
        }
        SDL_DestroyRenderer(renderer);
        saved = writePngAtomically(surface, png);
    }
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace lf
