#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf {

// The game's flat icons, drawn from their sprite names ("icon:heroes", "icon:battle", "icon:rank",
// "icon:coin", "icon:gem", the game's own) in their own colours on a transparent square, smoothed so they
// read from 24 to 64 pixels.
class IconPictures {
public:
    static constexpr int kSize = 128;
    // The game's own icon, for its window and its desktop entry.
    static constexpr const char* kGameIcon = "icon:lanternfall";
    // The night blue behind the game's icon, also the browser page's theme colour.
    static constexpr uint32_t kGameIconGround = 0x1B2238;

    static bool isIcon(const std::string& spriteName);
    // size * size pixels, 0xAARRGGBB, rows top to bottom; nullopt for a name that is no icon or a
    // size below one.
    static std::optional<std::vector<uint32_t>> draw(const std::string& spriteName, int size = kSize);
    // The icon on an opaque square of the given colour, shrunk to share of its side, for launchers
    // that cut their own shape out of a full square (the middle 80 % is always kept).
    static std::optional<std::vector<uint32_t>> drawOnSquare(const std::string& spriteName, int size,
                                                             uint32_t groundRgb, float share);
};

} // namespace lf
