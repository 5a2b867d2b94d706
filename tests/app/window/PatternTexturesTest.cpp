/*
 * Parses flag names into flags and samples single texels to see that bands and crosses fall where
 * they should. The name gives the direction, then the band colours joined by dashes, then
 * optionally a cross colour after another colon. Malformed names must give no flag.
 */
#include "app/window/PatternTextures.hpp"

#include <gtest/gtest.h>

namespace lf {
namespace {

constexpr int kLast = PatternTextures::kSize - 1;
constexpr int kMid = PatternTextures::kSize / 2;

TEST(PatternTexturesTest, FlagsAreDrawnInTheirBandsAndCross) {
    auto french = PatternTextures::parseFlag("flag:v:0055A4-FFFFFF-EF4135");
    ASSERT_TRUE(french);
    EXPECT_EQ(PatternTextures::flagTexel(*french, 0, kMid), 0xFF0055A4u);
    // The vertical bands change with x alone, so the middle column is white even in the top row.
    EXPECT_EQ(PatternTextures::flagTexel(*french, kMid, 0), 0xFFFFFFFFu);
    EXPECT_EQ(PatternTextures::flagTexel(*french, kLast, kLast), 0xFFEF4135u);

    auto german = PatternTextures::parseFlag("flag:h:000000-DD0000-FFCE00");
    ASSERT_TRUE(german);
    EXPECT_EQ(PatternTextures::flagTexel(*german, kLast, 0), 0xFF000000u) << "horizontal bands run down";
    EXPECT_EQ(PatternTextures::flagTexel(*german, 0, kLast), 0xFFFFCE00u);

    auto english = PatternTextures::parseFlag("flag:h:FFFFFF:CE1124");
    ASSERT_TRUE(english);
    // One point on each arm of the cross, then (2, 2), which lies off both and shows the band.
    EXPECT_EQ(PatternTextures::flagTexel(*english, kMid, 2), 0xFFCE1124u);
    EXPECT_EQ(PatternTextures::flagTexel(*english, 2, kMid), 0xFFCE1124u);
    EXPECT_EQ(PatternTextures::flagTexel(*english, 2, 2), 0xFFFFFFFFu);
}

TEST(PatternTexturesTest, OtherNamesAreNotFlags) {
    // Among these are an unknown direction, five digits instead of six, a dash with no colour
    // after it, digits that aren't hexadecimal, and a cross colour cut short.
    for (const char* name : {"checker", "flag:", "flag:x:FFFFFF", "flag:h:FFFFF", "flag:h:FFFFFF-",
                             "flag:h:GGGGGG", "flag:h:FFFFFF:12"}) {
        EXPECT_FALSE(PatternTextures::parseFlag(name)) << name;
    }
}

} // namespace
} // namespace lf
