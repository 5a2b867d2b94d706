// Writes the game's icon as a PNG: for the desktop entry of an installed copy (128 pixels, clear
// around the disc) and for the browser page's icons, at the sizes phones ask for, also as a full
// square for launchers that cut their own shape.
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/window/IconPictures.hpp"

namespace {

constexpr int kLargestSize = 1024;
// The disc keeps inside the circle of 80 % of the side that every launcher's mask leaves whole.
constexpr float kSquareShare = 0.8f;

int usage() {
    std::cerr << "usage: lanternfall_icon FILE.png [SIZE [--square]]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        return usage();
    }
    int size = lf::IconPictures::kSize;
    if (argc >= 3) {
        const char* end = argv[2] + std::strlen(argv[2]);
        auto [at, error] = std::from_chars(argv[2], end, size);
        if (error != std::errc() || at != end || size < 16 || size > kLargestSize) {
            std::cerr << "lanternfall_icon: SIZE is a whole number from 16 to " << kLargestSize << "\n";
            return 2;
        }
    }
    bool square = argc == 4;
    if (square && std::strcmp(argv[3], "--square") != 0) {
        return usage();
    }
    auto pixels = square ? lf::IconPictures::drawOnSquare(lf::IconPictures::kGameIcon, size,
                                                          lf::IconPictures::kGameIconGround, kSquareShare)
                         : lf::IconPictures::draw(lf::IconPictures::kGameIcon, size);
    if (!pixels) {
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), size, size, 32, size * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    bool saved = surface && IMG_SavePNG(surface, argv[1]) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        std::cerr << "lanternfall_icon: cannot write " << argv[1] << ": " << SDL_GetError() << "\n";
        return 1;
    }
    return 0;
}
