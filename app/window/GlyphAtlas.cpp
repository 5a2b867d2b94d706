/*
 * Packs pictures into one square texture, keeping a CPU copy of the texels from which the texture
 * can be rebuilt. add looks for room on horizontal shelves, then doubles the atlas up to its
 * largest size, and finally empties it and starts again. Growing keeps regions already handed out
 * valid, while emptying invalidates them and raises the generation. The white block for flat fills
 * is added at construction and again after each emptying.
 */
#include "app/window/GlyphAtlas.hpp"

#include <algorithm>

#include <SDL2/SDL.h>

namespace lf {

namespace {

// Each picture is surrounded by copies of its edge pixels, so that linear filtering at its rim
// doesn't blend in a neighbour.
constexpr int kBorder = 1;

// A limit of 1000 gives 512; anything below 2 gives 1.
int powerOfTwoAtMost(int limit) {
    int size = 1;
    while (size * 2 <= limit) {
        size *= 2;
    }
    return size;
}

} // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int initialSize, int largestSize) : renderer_(renderer) {
    SDL_RendererInfo info{};
    int largest = std::max(largestSize, 16);
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0) {
        largest = std::min({largest, info.max_texture_width, info.max_texture_height});
    }
    // Powers of two keep texel positions exact once divided by the size.
    largest_ = powerOfTwoAtMost(largest);
    size_ = std::min(powerOfTwoAtMost(std::max(initialSize, 16)), largest_);
    texels_.assign(static_cast<size_t>(size_) * size_, 0);
    makeTexture();
    upload(0, 0, size_, size_);
    const std::vector<uint32_t> white(kWhiteSize * kWhiteSize, 0xFFFFFFFFu);
    white_ = add(white.data(), kWhiteSize, kWhiteSize, kWhiteSize);
}

GlyphAtlas::~GlyphAtlas() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
}

// The new texture starts without the atlas's texels, so callers must upload the whole square
// afterwards, as the constructor and grow do.
void GlyphAtlas::makeTexture() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size_, size_);
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        // Icons are drawn smaller than their pictures; glyphs land on whole pixels either way.
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
}

void GlyphAtlas::upload(int x, int y, int width, int height) {
    ++counts_.uploads;
    if (!texture_) {
        return;
    }
    SDL_Rect rect{x, y, width, height};
    const uint32_t* first = texels_.data() + static_cast<size_t>(y) * size_ + x;
    // The pitch is a full atlas row in bytes, because the rectangle is read in place from the
    // larger square.
    SDL_UpdateTexture(texture_, &rect, first, size_ * static_cast<int>(sizeof(uint32_t)));
}

bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    // The lowest shelf that takes it without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        // For a height of 30, shelves from 30 to 41 high qualify: 41 * 3 = 123 just meets 30 * 4 +
        // 3.
        if (shelf.height >= height && shelf.height * 3 <= height * 4 + 3 && size_ - shelf.used >= width &&
            (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        if (bottom_ + height > size_ || width > size_) {
            return false;
        }
        shelves_.push_back({bottom_, height, 0});
        bottom_ += height;
        best = &shelves_.back();
    }
    x = best->used;
    y = best->y;
    best->used += width;
    return true;
}

// Rows are copied to the same x and y, so existing regions keep their texel positions.
bool GlyphAtlas::grow() {
    if (size_ * 2 > largest_) {
        return false;
    }
    int larger = size_ * 2;
    std::vector<uint32_t> texels(static_cast<size_t>(larger) * larger, 0);
    for (int row = 0; row < size_; ++row) {
        std::copy_n(texels_.begin() + static_cast<ptrdiff_t>(row) * size_, size_,
                    texels.begin() + static_cast<ptrdiff_t>(row) * larger);
    }
    texels_.swap(texels);
    size_ = larger;
    ++counts_.grows;
    makeTexture();
    upload(0, 0, size_, size_);
    return true;
}

// The hook must run before the texels are overwritten, as it is the last chance to draw what still
// uses them.
void GlyphAtlas::flush() {
    if (flushHook_) {
        flushHook_();
    }
    ++counts_.flushes;
    ++generation_;
    shelves_.clear();
    bottom_ = 0;
    std::fill(texels_.begin(), texels_.end(), 0u);
    const std::vector<uint32_t> white(kWhiteSize * kWhiteSize, 0xFFFFFFFFu);
    white_ = add(white.data(), kWhiteSize, kWhiteSize, kWhiteSize);
}

// The pitch counts pixels, not bytes. An empty region comes back for a picture without size or one
// too large with its border.
AtlasRegion GlyphAtlas::add(const uint32_t* pixels, int width, int height, int pitch) {
    int outerW = width + 2 * kBorder, outerH = height + 2 * kBorder;
    if (width <= 0 || height <= 0 || outerW > largest_ || outerH > largest_) {
        return {};
    }
    int x = 0, y = 0;
    bool placed = place(outerW, outerH, x, y);
    while (!placed && grow()) {
        placed = place(outerW, outerH, x, y);
    }
    if (!placed) {
        flush();
        if (!place(outerW, outerH, x, y)) {
            return {};
        }
    }
    for (int row = 0; row < outerH; ++row) {
        // Clamping makes the border: for a height of 8, rows 0 and 1 both read source row 0, and
        // rows 8 and 9 read row 7.
        int from = std::clamp(row - kBorder, 0, height - 1);
        uint32_t* out = texels_.data() + static_cast<size_t>(y + row) * size_ + x;
        const uint32_t* in = pixels + static_cast<size_t>(from) * pitch;
        for (int column = 0; column < outerW; ++column) {
            out[column] = in[std::clamp(column - kBorder, 0, width - 1)];
        }
    }
    upload(x, y, outerW, outerH);
    return {x + kBorder, y + kBorder, width, height};
}

} // namespace lf
