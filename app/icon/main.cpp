// Writes the game's icon as a PNG, for the desktop entry of an installed copy.
#include <iostream>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "app/window/IconPictures.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: lanternfall_icon FILE.png\n";
        return 2;
    }
    auto pixels = lf::IconPictures::draw(lf::IconPictures::kGameIcon);
    if (!pixels) {
        return 1;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), lf::IconPictures::kSize, lf::IconPictures::kSize,
                                           32, lf::IconPictures::kSize * 4, SDL_PIXELFORMAT_ARGB8888);
    bool saved = surface && IMG_SavePNG(surface, argv[1]) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        std::cerr << "lanternfall_icon: cannot write " << argv[1] << ": " << SDL_GetError() << "\n";
        return 1;
    }
    return 0;
}
