#pragma once

#include <cstdint>
#include <string>

namespace lf {

// Short text for coins, prices and progress: below 1000 the plain number, above it one decimal at
// most with a K, M or B suffix ("1.5K", "12.3K", "1000K", "2.1B"). The quotient is a float rounded
// to seven significant digits before the decimal is rounded (halves away from zero), so 1150 reads
// "1.2K"; negative values therefore also lose digits past the seventh (-12345678 reads "-12345680").
std::string FormatNumber(int32_t n);

} // namespace lf
