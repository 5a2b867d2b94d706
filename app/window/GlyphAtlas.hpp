#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lf {

// A rectangle of the atlas in texels; empty when nothing was placed.
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

// What the atlas has done since it was made: sub-rectangle uploads, and whole-texture events.
struct AtlasCounts {
    long uploads = 0;
    long grows = 0;   // a texture twice the size, everything uploaded again
    long flushes = 0; // full at its largest size: everything forgotten
};

// One square texture that every shape of a frame is drawn from: rasterised glyphs, generated
// pictures and a white block for flat fills, packed in shelves. A copy of its texels stays in memory,
// so each new picture uploads only its own rectangle, and growing re-uploads the whole once.
// Each picture keeps a one-texel border repeating its edge, so smooth sampling at its rim reads
// what a texture of its own would clamp to. Once it cannot grow any more and a picture does not
// fit, it calls the flush hook (to draw what still uses the old texels), forgets every picture and
// starts a new generation; places from an older generation are no longer valid.
class GlyphAtlas {
public:
    static constexpr int kInitialSize = 1024;
    static constexpr int kLargestSize = 4096;
    static constexpr int kWhiteSize = 4;

    explicit GlyphAtlas(SDL_Renderer* renderer, int initialSize = kInitialSize,
                        int largestSize = kLargestSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null when the renderer cannot make the texture; then nothing is drawn.
    SDL_Texture* texture() const { return texture_; }
    int size() const { return size_; }
    // Every texel of it is opaque white.
    AtlasRegion white() const { return white_; }
    uint64_t generation() const { return generation_; }
    const AtlasCounts& counts() const { return counts_; }
    // The texel as uploaded, 0xAARRGGBB.
    uint32_t texel(int x, int y) const { return texels_[static_cast<size_t>(y) * size_ + x]; }

    // Places a picture of width x height texels (0xAARRGGBB, rows top to bottom, `pitch` texels
    // apart) and uploads it; an empty region when it cannot fit even an empty atlas at its largest.
    AtlasRegion add(const uint32_t* pixels, int width, int height, int pitch);
    // Called before the atlas forgets its pictures.
    void setFlushHook(std::function<void()> hook) { flushHook_ = std::move(hook); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0; // texels taken from the left
    };
    bool place(int width, int height, int& x, int& y);
    bool grow();
    void flush();
    void makeTexture();
    void upload(int x, int y, int width, int height);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int size_;
    int largest_;
    std::vector<uint32_t> texels_;
    std::vector<Shelf> shelves_;
    int bottom_ = 0; // first row below every shelf
    AtlasRegion white_;
    uint64_t generation_ = 0;
    AtlasCounts counts_;
    std::function<void()> flushHook_;
};

} // namespace lf
