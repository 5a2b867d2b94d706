#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlyphAtlas.hpp"

namespace lf {

// Pictures for texture and sprite names, generated rather than loaded: the name picks a pattern
// (checker for "checker"/"finish", stripes for "stripe"/"lane"/"road", a grid for "grid"/"tile",
// dots for "dot"/"star", else one chosen by the name's hash). Light tones, so a colour tints them.
// Sprite names "flag:..." (a Sprite resource) and the game's icons ("icon:...") are drawn in their own
// colours instead.
// The pictures are placed in the frame's atlas, each once per atlas generation.
class PatternTextures {
public:
    static constexpr int kSize = 64;
    enum class Pattern { Checker, Stripes, Grid, Dots };

    explicit PatternTextures(GlyphAtlas& atlas) : atlas_(atlas) {}
    PatternTextures(const PatternTextures&) = delete;
    PatternTextures& operator=(const PatternTextures&) = delete;

    // Where the picture of that name is in the atlas; empty if it has none or does not fit.
    AtlasRegion get(const std::string& name);
    static Pattern patternFor(const std::string& name);
    // Grey level 0..255 of the pattern at a texel.
    static uint8_t texel(Pattern pattern, int x, int y);

    // Colour bands, horizontal (top to bottom) or vertical (left to right), with an optional cross.
    struct Flag {
        bool vertical = false;
        std::vector<uint32_t> bands; // 0xRRGGBB
        std::optional<uint32_t> cross;
    };
    static std::optional<Flag> parseFlag(const std::string& name);
    // 0xAARRGGBB at a texel of a kSize square.
    static uint32_t flagTexel(const Flag& flag, int x, int y);

private:
    struct Placed {
        AtlasRegion region;
        uint64_t generation = 0;
    };
    AtlasRegion make(const std::string& name);

    GlyphAtlas& atlas_;
    std::unordered_map<std::string, Placed> placed_;
    std::vector<uint32_t> pixels_;
};

} // namespace lf
