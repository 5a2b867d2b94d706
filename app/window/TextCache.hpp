#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlyphAtlas.hpp"
#include "engine/ui/Text.hpp"

typedef struct _TTF_Font TTF_Font;

namespace lf {

// One glyph of a laid-out string: its picture in the atlas and where its top left lands.
struct PlacedGlyph {
    AtlasRegion region;
    int x = 0;
    int y = 0;
};

// A string as SDL_ttf would render it into a surface of width x height (white glyphs, tinted
// when drawn), as glyphs from the atlas.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<PlacedGlyph> glyphs;
};

// Strings laid out for one atlas, kept by (text, pixel size, bold, alignment) so a label that does
// not change is laid out once; each glyph of each size and weight is rasterised once into the
// atlas, so a label whose text changes every frame uploads only glyphs it has never shown. The
// least recently used strings go once the cache is full, though never one used since the last
// beginFrame(), so a frame's strings all last until it is drawn. Opens the regular and bold DejaVu
// faces; without them no text is drawn.
class TextCache {
public:
    static constexpr size_t kDefaultCapacity = 384;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 400;

    explicit TextCache(GlyphAtlas& atlas, size_t capacity = kDefaultCapacity);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool fontsLoaded() const { return regular_ && bold_; }
    // The UTF-8 text (newlines break lines) at a pixel size; null if it cannot be drawn.
    // The result stays valid until the next call, or the next beginFrame() once frames have begun.
    const TextImage* get(const std::string& text, int pixelSize, bool bold,
                         TextAlign align = TextAlign::Center);
    size_t size() const { return entries_.size(); }
    // Starts a frame: strings used from now on stay until the next one.
    void beginFrame() { ++frame_; }

private:
    struct Glyph {
        AtlasRegion region;
        int left = 0; // bitmap's left edge from the pen
        int top = 0;  // bitmap's top edge above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;
    };
    struct Entry {
        std::string key;
        TextImage image;
        uint64_t frame = 0;      // the frame that last used it
        uint64_t generation = 0; // the atlas generation its glyphs are placed in
    };
    bool render(const std::string& text, int pixelSize, bool bold, TextAlign align, TextImage& out);
    bool layOut(const std::string& text, int pixelSize, bool bold, TextAlign align, TextImage& out);
    void layOutLine(TTF_Font* font, const std::string& line, int pixelSize, bool bold, int x, int y,
                    TextImage& out);
    // The pen of the last glyph of the prefix, as SDL_ttf's width of the prefix shows it.
    static int measuredPen(TTF_Font* font, const std::string& prefix, int guess, const Glyph& g, int minX,
                           int maxRight);
    const Glyph& glyph(TTF_Font* font, uint32_t codepoint, int pixelSize, bool bold);
    TTF_Font* sized(bool bold, int pixelSize);
    void evictOverflow();

    GlyphAtlas& atlas_;
    size_t capacity_;
    bool ttfStarted_ = false;
    bool renderFailed_ = false;
    uint64_t frame_ = 0;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    int regularSize_ = 0;
    int boldSize_ = 0;
    uint64_t glyphGeneration_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint32_t> codepoints_;
    std::vector<size_t> ends_;
    std::vector<uint32_t> bitmap_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace lf
