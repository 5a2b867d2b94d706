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

    static bool isIcon(const std::string& spriteName);
    // kSize * kSize pixels, 0xAARRGGBB, rows top to bottom; nullopt for a name that is no icon.
    static std::optional<std::vector<uint32_t>> draw(const std::string& spriteName);
};

} // namespace lf
