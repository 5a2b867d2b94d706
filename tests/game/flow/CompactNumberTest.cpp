#include "game/flow/CompactNumber.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace lf {
namespace {

struct Case {
    int32_t value;
    const char* text;
};

TEST(CompactNumber, PlainBelowAThousand) {
    for (const auto& [value, text] : {Case{0, "0"},
                                      {1, "1"},
                                      {7, "7"},
                                      {999, "999"},
                                      {-1, "-1"},
                                      {-999, "-999"},
                                      {-1000, "-1000"},
                                      {-1234567, "-1234567"}}) {
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
}

TEST(CompactNumber, UnitsStartAtTheirBoundaryAndDropAZeroDecimal) {
    for (const auto& [value, text] : {Case{1'000, "1K"},
                                      {1'049, "1K"},
                                      {1'500, "1.5K"},
                                      {12'345, "12.3K"},
                                      {999'949, "999.9K"},
                                      {999'999, "1000K"},
                                      {1'000'000, "1M"},
                                      {2'500'000, "2.5M"},
                                      {999'999'999, "1000M"},
                                      {1'000'000'000, "1B"},
                                      {INT32_MAX, "2.1B"}}) {
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
}

// These quotients sit just below the half in binary (1.15f is 1.1499999...) but read as the
// half once shown to seven digits, and a half rounds away from zero, not to even.
TEST(CompactNumber, HalvesRoundUpAsTheirSevenDigitDecimal) {
    for (const auto& [value, text] : {Case{1'050, "1.1K"},
                                      {1'150, "1.2K"},
                                      {1'250, "1.3K"},
                                      {2'450, "2.5K"},
                                      {999'950, "1000K"},
                                      {1'950'000'000, "2B"}}) {
        EXPECT_EQ(FormatNumber(value), text) << value;
    }
}

// A float keeps about seven digits, so large negative values come out rounded.
TEST(CompactNumber, LargeNegativesKeepSevenSignificantDigits) {
    EXPECT_EQ(FormatNumber(-12'345'678), "-12345680");
    EXPECT_EQ(FormatNumber(INT32_MIN), "-2147484000");
}

} // namespace
} // namespace lf
