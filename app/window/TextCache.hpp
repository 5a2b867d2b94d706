#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/ui/Text.hpp"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace lf {

struct TextTexture {
    SDL_Texture* texture = nullptr; // white glyphs on transparent; tint with colour and alpha mod
    int width = 0;
    int height = 0;
};

// Rendered strings for one SDL renderer, kept by (text, pixel size, bold, alignment) so a label
// that does not change is rasterised once. The least recently used entries go once the cache is
// full, though never one used since the last beginFrame(), so a frame's textures all last until it is
// drawn. Opens the regular and bold DejaVu faces; without them no text is drawn.
class TextCache {
public:
    static constexpr size_t kDefaultCapacity = 384;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 400;

    explicit TextCache(SDL_Renderer* renderer, size_t capacity = kDefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool fontsLoaded() const { return regular_ && bold_; }
    // The UTF-8 text (newlines break lines) at a pixel size; an empty result if it cannot be drawn.
    // The texture stays valid until the next call, or the next beginFrame() once frames have begun.
    TextTexture get(const std::string& text, int pixelSize, bool bold, TextAlign align = TextAlign::Center);
    size_t size() const { return entries_.size(); }
    // Starts a frame: strings used from now on stay until the next one.
    void beginFrame() { ++frame_; }

private:
    struct Entry {
        std::string key;
        TextTexture texture;
        uint64_t frame = 0; // the frame that last used it
    };
    TextTexture render(const std::string& text, int pixelSize, bool bold, TextAlign align);
    void evictOverflow();

    SDL_Renderer* renderer_;
    size_t capacity_;
    bool ttfStarted_ = false;
    bool renderFailed_ = false;
    uint64_t frame_ = 0;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace lf
