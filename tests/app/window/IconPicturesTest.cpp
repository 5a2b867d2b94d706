/*
 * Draws icons by name into plain pixel vectors and checks them without a window or renderer. Since
 * the exact artwork isn't fixed here, the tests look at properties instead: how much is covered,
 * clear corners, soft edges, and no two icons alike. The game icon is also drawn at other sizes
 * and on a full square of ground colour. Names that are no icons, and sizes of zero or less, must
 * give no picture.
 */
#include "app/window/IconPictures.hpp"

#include <gtest/gtest.h>

#include <set>

namespace lf {
namespace {

// Share of the square an icon covers with more than half opacity.
double coverage(const std::vector<uint32_t>& pixels) {
    // Alpha is the top byte, and 128 is the first value that counts as solid. The vector must not
    // be empty, as its size is the divisor.
    size_t solid = 0;
    for (uint32_t p : pixels) {
        solid += (p >> 24) > 127 ? 1 : 0;
    }
    return static_cast<double>(solid) / static_cast<double>(pixels.size());
}

TEST(IconPicturesTest, EveryIconIsADistinctFilledPictureOnAClearGround) {
    std::set<std::vector<uint32_t>> seen;
    for (const char* name :
         {"icon:heroes", "icon:battle", "icon:rank", "icon:coin", "icon:gem", IconPictures::kGameIcon}) {
        ASSERT_TRUE(IconPictures::isIcon(name)) << name;
        auto pixels = IconPictures::draw(name);
        ASSERT_TRUE(pixels) << name;
        ASSERT_EQ(pixels->size(), static_cast<size_t>(IconPictures::kSize * IconPictures::kSize));
        EXPECT_GT(coverage(*pixels), 0.15) << name << " is drawn";
        EXPECT_LT(coverage(*pixels), 0.9) << name << " has a shape, not a filled square";
        EXPECT_EQ((*pixels)[0] >> 24, 0u) << name << ": the corner is transparent";
        std::set<uint32_t> colors(pixels->begin(), pixels->end());
        EXPECT_GT(colors.size(), 4u) << name << " has more than one flat colour";
        // The set holds whole pictures, so insert reports false when an earlier icon had exactly
        // the same pixels.
        EXPECT_TRUE(seen.insert(*pixels).second) << name << " looks like another icon";
    }
}

TEST(IconPicturesTest, EdgesAreSmoothedAndOtherNamesAreNoIcons) {
    auto coin = IconPictures::draw("icon:coin");
    ASSERT_TRUE(coin);
    bool partial = false;
    for (uint32_t p : *coin) {
        uint32_t a = p >> 24;
        partial = partial || (a > 0 && a < 255);
    }
    EXPECT_TRUE(partial) << "the rim blends into the ground";

    // Names have to match whole: the bare prefix, a known name with a letter added and a known
    // name without its prefix are all refused.
    for (const char* name : {"", "icon:", "icon:coins", "flag:h:FFFFFF", "coin"}) {
        EXPECT_FALSE(IconPictures::isIcon(name)) << name;
        EXPECT_FALSE(IconPictures::draw(name)) << name;
    }
}

TEST(IconPicturesTest, TheGameIconIsDrawnAtAnySizeAndOnAFullSquare) {
    auto small = IconPictures::draw(IconPictures::kGameIcon, 32);
    auto large = IconPictures::draw(IconPictures::kGameIcon, 512);
    ASSERT_TRUE(small && large);
    ASSERT_EQ(small->size(), 32u * 32u);
    ASSERT_EQ(large->size(), 512u * 512u);
    // The same picture at both sizes: the centres match, the corners stay clear.
    EXPECT_EQ((*small)[16 * 32 + 16], (*large)[256 * 512 + 256]);
    EXPECT_EQ((*large)[0] >> 24, 0u);

    // The ground constant is combined with full alpha here to compare with finished pixels.
    uint32_t ground = 0xFF000000u | IconPictures::kGameIconGround;
    auto square =
        IconPictures::drawOnSquare(IconPictures::kGameIcon, 200, IconPictures::kGameIconGround, 0.5f);
    ASSERT_TRUE(square);
    ASSERT_EQ(square->size(), 200u * 200u);
    for (uint32_t p : *square) {
        ASSERT_EQ(p >> 24, 0xFFu) << "a full square has no see-through pixel";
    }
    EXPECT_EQ((*square)[0], ground);
    EXPECT_EQ((*square)[200 * 200 - 1], ground);
    // The icon, shrunk to half the side, sits in the middle: a quarter in, the ground shows.
    EXPECT_EQ((*square)[45 * 200 + 45], ground);
    // At a share of 0.5 the icon is 100 wide and spans 50 to 150 in the 200 square. The square's
    // (100, 100) is therefore the icon's (50, 50), while (45, 45) above lies just outside it.
    EXPECT_EQ((*square)[100 * 200 + 100],
              0xFF000000u | (*IconPictures::draw(IconPictures::kGameIcon, 100))[50 * 100 + 50]);

    for (int size : {0, -4}) {
        EXPECT_FALSE(IconPictures::draw(IconPictures::kGameIcon, size)) << size;
        EXPECT_FALSE(IconPictures::drawOnSquare(IconPictures::kGameIcon, size, 0, 0.8f)) << size;
    }
    EXPECT_FALSE(IconPictures::drawOnSquare("icon:", 64, 0, 0.8f));
}

} // namespace
} // namespace lf
