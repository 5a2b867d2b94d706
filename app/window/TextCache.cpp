#include "app/window/TextCache.hpp"

#include <algorithm>
#include <iostream>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace lf {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kOpenSize = 32;

std::string cacheKey(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    std::string key = std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += static_cast<char>('0' + static_cast<int>(align));
    key += '|';
    key += text;
    return key;
}

int wrappedAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center:
        break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// A missing or damaged font leaves every label blank, so it is said once, on the standard error.
TTF_Font* openFont(const char* path) {
    TTF_Font* font = TTF_OpenFont(path, kOpenSize);
    if (!font) {
        std::cerr << "lanternfall: the font " << path << " cannot be used (" << TTF_GetError()
                  << "); labels stay blank\n";
    }
    return font;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, size_t capacity)
    : renderer_(renderer), capacity_(std::max<size_t>(capacity, 1)) {
    if (TTF_Init() != 0) {
        return;
    }
    ttfStarted_ = true;
    regular_ = openFont(kRegularFont);
    bold_ = openFont(kBoldFont);
}

TextCache::~TextCache() {
    for (Entry& e : entries_) {
        SDL_DestroyTexture(e.texture.texture);
    }
    if (regular_) {
        TTF_CloseFont(regular_);
    }
    if (bold_) {
        TTF_CloseFont(bold_);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TextTexture TextCache::get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty() || !fontsLoaded()) {
        return {};
    }
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::string key = cacheKey(text, pixelSize, bold, align);
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        it->second->frame = frame_;
        return it->second->texture;
    }
    TextTexture made = render(text, pixelSize, bold, align);
    if (!made.texture) {
        return {};
    }
    entries_.push_front({key, made, frame_});
    index_[key] = entries_.begin();
    evictOverflow();
    return made;
}

TextTexture TextCache::render(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    TTF_Font* font = bold ? bold_ : regular_;
    // One face per weight resized on demand; the finished strings are what the cache keeps.
    if (TTF_SetFontSize(font, pixelSize) != 0) {
        return {};
    }
    TTF_SetFontWrappedAlign(font, wrappedAlign(align));
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        if (!renderFailed_) {
            renderFailed_ = true;
            std::cerr << "lanternfall: text cannot be drawn with the font (" << TTF_GetError() << ")\n";
        }
        return {};
    }
    TextTexture out{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
    return out;
}

void TextCache::evictOverflow() {
    while (entries_.size() > capacity_) {
        Entry& last = entries_.back();
        if (frame_ > 0 && last.frame == frame_) {
            return;
        }
        SDL_DestroyTexture(last.texture.texture);
        index_.erase(last.key);
        entries_.pop_back();
    }
}

} // namespace lf
