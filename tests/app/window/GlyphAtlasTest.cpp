/*
 * Fills a GlyphAtlas with pictures whose texels encode their own position, then reads the atlas
 * back to see whether they are intact. One test lets the atlas grow from 64 to 128 and expects
 * regions handed out earlier to stay valid. The other forbids growth, so a full atlas has to call
 * its flush hook, start over and raise its generation.
 */
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/window/GlyphAtlas.hpp"
#include "support/SoftwareTarget.hpp"

namespace lf {
namespace {

class GlyphAtlasTest : public testing::Test {
protected:
    // A picture whose texels tell where they came from.
    static std::vector<uint32_t> picture(int width, int height, uint32_t tag) {
        // Alpha is full, the tag sits in red, y in green and x in blue, so tag 3 at x 27, y 19
        // gives 0xFF03131B. Width and height must stay within 256, or a coordinate would spill
        // into the next channel.
        std::vector<uint32_t> texels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                texels.push_back(0xFF000000u | tag << 16 | static_cast<uint32_t>(y) << 8 |
                                 static_cast<uint32_t>(x));
            }
        }
        return texels;
    }

    // Expects texels to be packed with r.w to a row, so the region must have the picture's own
    // size. An empty region compares nothing and returns true, which is why the tests rule out
    // empty ones first.
    static bool holds(const GlyphAtlas& atlas, const AtlasRegion& r, const std::vector<uint32_t>& texels) {
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                if (atlas.texel(r.x + x, r.y + y) != texels[static_cast<size_t>(y) * r.w + x]) {
                    return false;
                }
            }
        }
        return true;
    }

    test::SoftwareTarget target{8, 8};
    SDL_Renderer* renderer = target.renderer;
};

TEST_F(GlyphAtlasTest, GrowsKeepingWhatItHoldsAndUploadsEachPictureAlone) {
    GlyphAtlas atlas(renderer, 64, 128);
    ASSERT_NE(atlas.texture(), nullptr);
    EXPECT_EQ(atlas.texel(atlas.white().x, atlas.white().y), 0xFFFFFFFFu);
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<AtlasRegion> regions;
    // With a border texel on each side a picture takes 30 x 22. Two fit across 64, but three rows
    // would need 66, so six pictures force the one growth to 128.
    for (uint32_t tag = 1; tag <= 6; ++tag) {
        long uploads = atlas.counts().uploads;
        pictures.push_back(picture(28, 20, tag));
        regions.push_back(atlas.add(pictures.back().data(), 28, 20, 28));
        ASSERT_FALSE(regions.back().empty()) << tag;
        if (atlas.counts().grows == 0) {
            EXPECT_EQ(atlas.counts().uploads, uploads + 1) << "only the new picture's rectangle";
        }
    }
    EXPECT_EQ(atlas.size(), 128);
    EXPECT_EQ(atlas.counts().grows, 1);
    EXPECT_EQ(atlas.counts().flushes, 0);
    for (size_t i = 0; i < regions.size(); ++i) {
        EXPECT_TRUE(holds(atlas, regions[i], pictures[i])) << "picture " << i;
    }
    // Smooth sampling at a picture's rim reads its own edge, as with a texture of its own.
    const AtlasRegion& r = regions[0];
    EXPECT_EQ(atlas.texel(r.x - 1, r.y - 1), pictures[0][0]);
    // Index 5 * 28 + 27 is the last texel of row 5, repeated in the border just right of the
    // picture.
    EXPECT_EQ(atlas.texel(r.x + r.w, r.y + 5), pictures[0][5 * 28 + 27]);
}

TEST_F(GlyphAtlasTest, StartsOverOnlyWhenFullAtItsLargest) {
    // Start and largest size are both 64, so growing is ruled out.
    GlyphAtlas atlas(renderer, 64, 64);
    int hooks = 0;
    atlas.setFlushHook([&] { ++hooks; });
    std::vector<uint32_t> big = picture(100, 10, 1);
    EXPECT_TRUE(atlas.add(big.data(), 100, 10, 100).empty()) << "larger than the atlas can be";
    EXPECT_EQ(hooks, 0);

    // With their borders, three shelves of four fit under the white block's shelf.
    std::vector<uint32_t> square = picture(14, 14, 2);
    // A 14 x 14 square takes 16 x 16 with its border: four across 64, and three shelves use 48 of
    // the 64 rows. The thirteenth square finds no room.
    for (int i = 0; i < 12; ++i) {
        ASSERT_FALSE(atlas.add(square.data(), 14, 14, 14).empty());
    }
    EXPECT_EQ(atlas.generation(), 0u);
    EXPECT_EQ(hooks, 0);
    AtlasRegion next = atlas.add(square.data(), 14, 14, 14);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(hooks, 1) << "what still uses the old texels is drawn first";
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.counts().flushes, 1);
    EXPECT_TRUE(holds(atlas, next, square));
    EXPECT_EQ(atlas.texel(atlas.white().x + 1, atlas.white().y + 1), 0xFFFFFFFFu)
        << "the white block is back";
}

} // namespace
} // namespace lf
