#pragma once

#include <cstdint>

#include <SDL2/SDL.h>

namespace lf {

// One recorded drawing call of a frame: a filled convex polygon (a range of the frame's vertices),
// a texture copy or a clear.
struct DrawShape {
    enum class Kind : uint8_t { Clear, Fill, Copy };
    Kind kind = Kind::Fill;
    bool opaque = false; // a flat fill without alpha: drawn without blending
    SDL_Texture* texture = nullptr;
    SDL_Color color{};       // the clear's colour, or a copy's tint
    SDL_Rect clip{};         // whole pixels the shape may draw in
    SDL_Rect bounds{};       // whole pixels it may touch, inside the clip
    SDL_Rect hides{};        // whole pixels it paints over entirely (an opaque upright rectangle)
    SDL_FRect destination{}; // a copy's rectangle
    uint32_t first = 0;      // a fill's vertices
    uint32_t count = 0;
    bool hidden = false; // under something opaque drawn later
};

} // namespace lf
