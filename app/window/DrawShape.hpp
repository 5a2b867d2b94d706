#pragma once

#include <cstdint>

#include <SDL2/SDL.h>

namespace lf {

// One recorded drawing call of a frame: a filled convex polygon (a range of the frame's vertices,
// textured from the atlas, already cut to its clip) or a clear.
struct DrawShape {
    enum class Kind : uint8_t { Clear, Fill };
    Kind kind = Kind::Fill;
    bool opaque = false;  // a flat fill without alpha: may be drawn without blending
    bool flat = true;     // from the atlas's white block
    bool upright = false; // an upright rectangle with whole-pixel corners
    SDL_Color color{};    // the clear's colour
    SDL_Rect bounds{};    // whole pixels it may touch, inside its clip
    SDL_Rect hides{};     // whole pixels it paints over entirely (an opaque upright rectangle)
    uint32_t first = 0;   // a fill's vertices
    uint32_t count = 0;
    float area = 0;      // pixels it fills
    bool hidden = false; // under something opaque drawn later
};

} // namespace lf
