#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lf {

// Pictures for texture and sprite names, generated rather than loaded: the name picks a pattern
// (checker for "checker"/"finish", stripes for "stripe"/"lane"/"road", a grid for "grid"/"tile",
// dots for "dot"/"star", else one chosen by the name's hash). Light tones, so a colour tints them.
// Sprite names "flag:..." (a Sprite resource) and the game's icons ("icon:...") are drawn in their own
// colours instead.
// Textures belong to one renderer and live as long as this library.
class PatternTextures {
public:
    static constexpr int kSize = 64;
    enum class Pattern { Checker, Stripes, Grid, Dots };

    explicit PatternTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PatternTextures();
    PatternTextures(const PatternTextures&) = delete;
    PatternTextures& operator=(const PatternTextures&) = delete;

    // Null only if SDL cannot make the texture.
    SDL_Texture* get(const std::string& name);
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
    SDL_Texture* make(const std::string& name);
    SDL_Texture* makeIcon(const std::string& name);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
};

} // namespace lf
