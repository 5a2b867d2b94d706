/*
 * Turns a sprite name into a region of the shared atlas, drawing the picture when no valid place
 * is remembered for it. get trusts a remembered place only while its generation matches the
 * atlas's; otherwise make draws an icon, a flag described by the name itself, or a grey pattern
 * picked from words in the name. Regions are therefore to be fetched again after the atlas changes
 * generation.
 */
#include "app/window/PatternTextures.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <functional>

#include "app/window/IconPictures.hpp"

namespace lf {

namespace {

constexpr size_t kMaxTextures = 64;

bool mentions(const std::string& lowerName, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return lowerName.find(w) != std::string::npos; });
}

} // namespace

// The order of the tests decides when several words match: "road_tile" gives Stripes, because
// "road" is looked for before "tile".
PatternTextures::Pattern PatternTextures::patternFor(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (mentions(lower, {"checker", "finish"})) {
        return Pattern::Checker;
    }
    if (mentions(lower, {"stripe", "lane", "road"})) {
        return Pattern::Stripes;
    }
    if (mentions(lower, {"grid", "tile"})) {
        return Pattern::Grid;
    }
    if (mentions(lower, {"dot", "star"})) {
        return Pattern::Dots;
    }
    // A name without a known word still gets the same pattern throughout a run. The hash takes the
    // name as given, so here upper and lower case do matter.
    return static_cast<Pattern>(std::hash<std::string>{}(name) % 4);
}

uint8_t PatternTextures::texel(Pattern pattern, int x, int y) {
    switch (pattern) {
    case Pattern::Checker:
        // Squares of 8 texels: (0,0) is light, (8,0) dark and (8,8) light again.
        return ((x / 8 + y / 8) % 2 == 0) ? 255 : 40;
    case Pattern::Stripes:
        return (y / 32) % 2 == 0 ? 255 : 225;
    case Pattern::Grid:
        return (x % 16 < 2 || y % 16 < 2) ? 190 : 255;
    case Pattern::Dots: {
        int dx = x % 16 - 8, dy = y % 16 - 8;
        // The dot sits in the middle of each 16-texel cell and reaches 3 texels along an axis,
        // since 9 is below 12 and 16 is not.
        return dx * dx + dy * dy < 12 ? 200 : 255;
    }
    }
    return 255;
}

// One malformed part rejects the whole name. "flag:v:FF0000-00FF00:0000FF" gives two upright
// bands, red and green, with a blue cross.
std::optional<PatternTextures::Flag> PatternTextures::parseFlag(const std::string& name) {
    // "flag:h:RRGGBB-RRGGBB[:RRGGBB]"
    if (name.rfind("flag:", 0) != 0 || name.size() < 8 || (name[5] != 'h' && name[5] != 'v') ||
        name[6] != ':') {
        return std::nullopt;
    }
    auto hex = [](const std::string& text) -> std::optional<uint32_t> {
        bool digits =
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
        // Checked before stoul, which would throw on text that is not a number. The length test
        // also catches empty text, for which all_of is true.
        if (text.size() != 6 || !digits) {
            return std::nullopt;
        }
        return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    };
    Flag flag;
    flag.vertical = name[5] == 'v';
    std::string rest = name.substr(7);
    size_t colon = rest.find(':');
    std::string bands = rest.substr(0, colon);
    // Takes one colour per pass, up to the next dash or the end. A trailing dash leaves an empty
    // last piece, which hex refuses.
    for (size_t start = 0;;) {
        size_t dash = bands.find('-', start);
        auto color = hex(bands.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (!color) {
            return std::nullopt;
        }
        flag.bands.push_back(*color);
        if (dash == std::string::npos) {
            break;
        }
        start = dash + 1;
    }
    if (colon != std::string::npos) {
        flag.cross = hex(rest.substr(colon + 1));
        if (!flag.cross) {
            return std::nullopt;
        }
    }
    return flag;
}

uint32_t PatternTextures::flagTexel(const Flag& flag, int x, int y) {
    constexpr int kCrossHalfWidth = kSize / 10;
    uint32_t rgb = 0xFFFFFF;
    if (flag.cross &&
        (std::abs(x - kSize / 2) < kCrossHalfWidth || std::abs(y - kSize / 2) < kCrossHalfWidth)) {
        rgb = *flag.cross;
    } else if (!flag.bands.empty()) {
        int along = flag.vertical ? x : y;
        // Splits the side evenly: with three bands, the first third gives 0, the next 1 and the
        // last 2.
        size_t band = static_cast<size_t>(along) * flag.bands.size() / kSize;
        rgb = flag.bands[std::min(band, flag.bands.size() - 1)];
    }
    return 0xFF000000u | rgb;
}

AtlasRegion PatternTextures::get(const std::string& name) {
    if (auto it = placed_.find(name); it != placed_.end() && it->second.generation == atlas_.generation()) {
        return it->second.region;
    }
    // Forgets only the places, not the atlas's texels, so regions already handed out stay usable
    // in this generation.
    if (placed_.size() >= kMaxTextures) {
        placed_.clear();
    }
    AtlasRegion region = make(name);
    // The generation is read after make, because adding to a full atlas may start a new one and
    // the region belongs to that. An empty region is remembered too, so a failed picture is not
    // retried on each call.
    placed_[name] = {region, atlas_.generation()};
    return region;
}

AtlasRegion PatternTextures::make(const std::string& name) {
    if (IconPictures::isIcon(name)) {
        std::optional<std::vector<uint32_t>> icon = IconPictures::draw(name);
        if (!icon) {
            return {};
        }
        return atlas_.add(icon->data(), IconPictures::kSize, IconPictures::kSize, IconPictures::kSize);
    }
    Pattern pattern = patternFor(name);
    std::optional<Flag> flag = parseFlag(name);
    // The buffer is reused between calls; the loops below overwrite every texel, so nothing of the
    // last picture remains.
    pixels_.resize(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint32_t g = texel(pattern, x, y);
            pixels_[static_cast<size_t>(y) * kSize + x] =
                flag ? flagTexel(*flag, x, y) : 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
    return atlas_.add(pixels_.data(), kSize, kSize, kSize);
}

} // namespace lf
