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
constexpr uint32_t kUnknown = 0xFFFD;
// Reading each pen back measures the line up to it, which grows with the square of its length; a
// longer line keeps the pens its kerning gives, which may stray by a pixel after a kerned pair.
constexpr size_t kMeasuredGlyphs = 96;

std::string cacheKey(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    std::string key = std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += static_cast<char>('0' + static_cast<int>(align));
    key += '|';
    key += text;
    return key;
}

// UTF-8 as SDL_ttf reads it: a broken sequence is one unknown character; byte order marks are skipped.
// ends holds where each character's bytes end.
void decode(const std::string& text, std::vector<uint32_t>& out, std::vector<size_t>& ends) {
    out.clear();
    ends.clear();
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int more = lead < 0x80           ? 0
                   : (lead >> 5) == 0x6  ? 1
                   : (lead >> 4) == 0xE  ? 2
                   : (lead >> 3) == 0x1E ? 3
                                         : -1;
        uint32_t c = more == 0 ? lead : more == 1 ? lead & 0x1Fu : more == 2 ? lead & 0x0Fu : lead & 0x07u;
        ++i;
        if (more < 0) {
            out.push_back(kUnknown);
            ends.push_back(i);
            continue;
        }
        for (; more > 0; --more, ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                c = kUnknown;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFF || c > 0x10FFFF) {
            c = kUnknown;
        }
        if (c != 0xFEFF && c != 0xFFFE) {
            out.push_back(c);
            ends.push_back(i);
        }
    }
}

// Splits at each newline; a newline at the very end starts no line of its own.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos || end + 1 == text.size()) {
            return out;
        }
        start = end + 1;
    }
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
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

// Keeps the part of a glyph inside the string's surface, as SDL_ttf clips it.
bool clipToSurface(PlacedGlyph& g, int width, int height) {
    int x0 = std::max(g.x, 0), y0 = std::max(g.y, 0);
    int x1 = std::min(g.x + g.region.w, width), y1 = std::min(g.y + g.region.h, height);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    g.region = {g.region.x + (x0 - g.x), g.region.y + (y0 - g.y), x1 - x0, y1 - y0};
    g.x = x0;
    g.y = y0;
    return true;
}

} // namespace

TextCache::TextCache(GlyphAtlas& atlas, size_t capacity)
    : atlas_(atlas), capacity_(std::max<size_t>(capacity, 1)) {
    if (TTF_Init() != 0) {
        return;
    }
    ttfStarted_ = true;
    regular_ = openFont(kRegularFont);
    bold_ = openFont(kBoldFont);
    regularSize_ = boldSize_ = kOpenSize;
}

TextCache::~TextCache() {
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

const TextImage* TextCache::get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty() || !fontsLoaded()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::string key = cacheKey(text, pixelSize, bold, align);
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        Entry& entry = *it->second;
        entry.frame = frame_;
        if (entry.generation == atlas_.generation()) {
            return &entry.image;
        }
        // The atlas forgot its glyphs since: place them again.
        if (!render(text, pixelSize, bold, align, entry.image)) {
            return nullptr;
        }
        entry.generation = atlas_.generation();
        return &entry.image;
    }
    TextImage made;
    if (!render(text, pixelSize, bold, align, made)) {
        return nullptr;
    }
    entries_.push_front({key, std::move(made), frame_, atlas_.generation()});
    index_[key] = entries_.begin();
    evictOverflow();
    return &entries_.front().image;
}

bool TextCache::render(const std::string& text, int pixelSize, bool bold, TextAlign align, TextImage& out) {
    // A string that fills the atlas up mid-way is laid out again in the fresh one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (glyphGeneration_ != atlas_.generation()) {
            glyphs_.clear();
            glyphGeneration_ = atlas_.generation();
        }
        uint64_t before = atlas_.generation();
        if (!layOut(text, pixelSize, bold, align, out)) {
            return false;
        }
        if (atlas_.generation() == before) {
            return true;
        }
    }
    return false;
}

TTF_Font* TextCache::sized(bool bold, int pixelSize) {
    TTF_Font* font = bold ? bold_ : regular_;
    int& current = bold ? boldSize_ : regularSize_;
    // Resizing empties SDL_ttf's own glyph cache, so only when the size changes.
    if (current != pixelSize) {
        if (TTF_SetFontSize(font, pixelSize) != 0) {
            current = 0;
            return nullptr;
        }
        current = pixelSize;
    }
    return font;
}

bool TextCache::layOut(const std::string& text, int pixelSize, bool bold, TextAlign align, TextImage& out) {
    TTF_Font* font = sized(bold, pixelSize);
    int width = 0, height = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0 || width == 0) {
        if (!renderFailed_) {
            renderFailed_ = true;
            std::cerr << "lanternfall: text cannot be drawn with the font (" << TTF_GetError() << ")\n";
        }
        return false;
    }
    // The surface SDL_ttf's wrapped rendering makes: as wide as the widest line, a line skip apart.
    std::vector<std::string> parts = lines(text);
    std::vector<int> widths;
    if (parts.size() > 1) {
        width = 0;
        for (const std::string& line : parts) {
            widths.push_back(textWidth(font, line));
            width = std::max(width, widths.back());
        }
    } else {
        widths.push_back(width);
    }
    int lineSkip = TTF_FontLineSkip(font);
    out.width = width;
    out.height = std::max(height, lineSkip) + lineSkip * static_cast<int>(parts.size() - 1);
    out.glyphs.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        int offset = align == TextAlign::Right    ? width - widths[i]
                     : align == TextAlign::Center ? width / 2 - widths[i] / 2
                                                  : 0;
        layOutLine(font, parts[i], pixelSize, bold, offset, static_cast<int>(i) * lineSkip, out);
    }
    auto outside = [&](PlacedGlyph& g) { return !clipToSurface(g, out.width, out.height); };
    out.glyphs.erase(std::remove_if(out.glyphs.begin(), out.glyphs.end(), outside), out.glyphs.end());
    return true;
}

void TextCache::layOutLine(TTF_Font* font, const std::string& line, int pixelSize, bool bold, int x, int y,
                           TextImage& out) {
    decode(line, codepoints_, ends_);
    const bool kerning = TTF_GetFontKerning(font) != 0;
    const int ascent = TTF_FontAscent(font);
    // Pens in whole pixels. Kerning and shaping may move a pen by a fraction that only shows once
    // rounded, so each pen is read back from the width SDL_ttf gives the line up to that glyph:
    // that width ends at the glyph's right edge or its advance, whichever lies further right.
    size_t first = out.glyphs.size();
    const bool measure = codepoints_.size() <= kMeasuredGlyphs;
    int pen = 0, minX = 0, minY = 0, maxRight = 0;
    for (size_t i = 0; i < codepoints_.size(); ++i) {
        const Glyph& g = glyph(font, codepoints_[i], pixelSize, bold);
        if (i > 0) {
            if (kerning) {
                pen += TTF_GetFontKerningSizeGlyphs32(font, codepoints_[i - 1], codepoints_[i]);
            }
            if (measure) {
                pen = measuredPen(font, line.substr(0, ends_[i]), pen, g, minX, maxRight);
            }
        }
        minX = std::min(minX, pen + g.left);
        minY = std::min(minY, ascent - g.top);
        maxRight = std::max(maxRight, pen + g.left + g.width);
        if (!g.region.empty()) {
            out.glyphs.push_back({g.region, pen + g.left, ascent - g.top});
        }
        pen += g.advance;
    }
    for (size_t i = first; i < out.glyphs.size(); ++i) {
        out.glyphs[i].x += x - minX;
        out.glyphs[i].y += y - minY;
    }
}

int TextCache::measuredPen(TTF_Font* font, const std::string& prefix, int guess, const Glyph& g, int minX,
                           int maxRight) {
    int measured = textWidth(font, prefix);
    auto width = [&](int pen) {
        return std::max({maxRight, pen + g.left + g.width, pen + g.advance}) - std::min(minX, pen + g.left);
    };
    if (width(guess) == measured) {
        return guess;
    }
    int reach = std::max(g.left + g.width, g.advance);
    int pen = measured + std::min(minX, guess + g.left) - reach;
    return width(pen) == measured ? pen : guess;
}

const TextCache::Glyph& TextCache::glyph(TTF_Font* font, uint32_t codepoint, int pixelSize, bool bold) {
    uint64_t key = (static_cast<uint64_t>(bold) << 63) | (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Glyph& g = glyphs_[key];
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return g;
    }
    g = {{}, minx, maxy, maxx - minx, maxy - miny, advance};
    if (g.width <= 0 || g.rows <= 0) {
        return g;
    }
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!drawn) {
        return g;
    }
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    if (!surface) {
        return g;
    }
    // Alone, the glyph's bitmap starts at the pen, or at the left edge when it reaches left of it.
    int bx = std::max(minx, 0), by = std::max(TTF_FontAscent(font) - maxy, 0);
    int w = std::min(g.width, surface->w - bx), h = std::min(g.rows, surface->h - by);
    if (w > 0 && h > 0 && SDL_LockSurface(surface) == 0) {
        bitmap_.resize(static_cast<size_t>(w) * h);
        for (int row = 0; row < h; ++row) {
            const auto* in =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                  static_cast<ptrdiff_t>(by + row) * surface->pitch);
            std::copy_n(in + bx, w, bitmap_.begin() + static_cast<ptrdiff_t>(row) * w);
        }
        SDL_UnlockSurface(surface);
        g.region = atlas_.add(bitmap_.data(), w, h, w);
    }
    SDL_FreeSurface(surface);
    return g;
}

void TextCache::evictOverflow() {
    while (entries_.size() > capacity_) {
        Entry& last = entries_.back();
        if (frame_ > 0 && last.frame == frame_) {
            return;
        }
        index_.erase(last.key);
        entries_.pop_back();
    }
}

} // namespace lf
