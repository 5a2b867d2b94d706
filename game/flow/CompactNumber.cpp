#include "game/flow/CompactNumber.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lf {
namespace {

struct Unit {
    int64_t size;
    std::string_view suffix;
};
constexpr std::array<Unit, 5> kUnits{{
    {1, ""},
    {1'000, "K"},
    {1'000'000, "M"},
    {1'000'000'000, "B"},
    {1'000'000'000'000, "T"},
}};

constexpr int kFloatSignificantDigits = 7;

// A decimal number as its digits and the power of ten of the first digit: digits "15", exponent 0
// is 1.5. Rounding works on these digits, so a float that is 1.1499999 in binary rounds as the
// 1.150000 it prints as.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal toSignificantDigits(float value) {
    // "-d.dddddde+XX": the sign, one digit, the point, six digits, then the exponent.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*e", kFloatSignificantDigits - 1, static_cast<double>(value));
    std::string_view view(text.data());
    Decimal decimal;
    if (view.front() == '-') {
        decimal.negative = true;
        view.remove_prefix(1);
    }
    const auto exponentAt = view.find('e');
    for (const char c : view.substr(0, exponentAt)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    decimal.exponent = std::atoi(view.data() + exponentAt + 1);
    return decimal;
}

// Keeps the digits down to 10^-decimals, rounding half away from zero on the first dropped digit.
void roundToDecimals(Decimal& decimal, int decimals) {
    const int keep = decimal.exponent + 1 + decimals;
    if (keep < 0) {
        decimal.digits.clear();
        return;
    }
    if (keep >= static_cast<int>(decimal.digits.size())) {
        return;
    }
    const bool up = decimal.digits[keep] >= '5';
    decimal.digits.resize(keep);
    if (!up) {
        return;
    }
    int i = keep - 1;
    for (; i >= 0 && decimal.digits[i] == '9'; --i) {
        decimal.digits[i] = '0';
    }
    if (i < 0) {
        decimal.digits.insert(decimal.digits.begin(), '1');
        ++decimal.exponent;
    } else {
        ++decimal.digits[i];
    }
}

// Digits past the last significant one are zeros; a fraction that rounded away leaves no point.
std::string toText(Decimal decimal) {
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
    if (decimal.digits.empty()) {
        return "0";
    }
    const int integerDigits = decimal.exponent + 1;
    std::string text = decimal.negative ? "-" : "";
    if (integerDigits <= 0) {
        text += "0." + std::string(-integerDigits, '0') + decimal.digits;
        return text;
    }
    const auto digitCount = static_cast<int>(decimal.digits.size());
    if (digitCount <= integerDigits) {
        return text + decimal.digits + std::string(integerDigits - digitCount, '0');
    }
    return text + decimal.digits.substr(0, integerDigits) + "." + decimal.digits.substr(integerDigits);
}

// The pattern "0.#" applied to a float: one decimal at most, no trailing zero.
std::string formatOneDecimal(float value) {
    auto decimal = toSignificantDigits(value);
    roundToDecimals(decimal, 1);
    return toText(decimal);
}

} // namespace

std::string FormatNumber(int32_t n) {
    for (const auto& unit : kUnits) {
        if (n < 1000 * unit.size) {
            const float scaled = static_cast<float>(n) / static_cast<float>(unit.size);
            return formatOneDecimal(scaled) + std::string(unit.suffix);
        }
    }
    return std::to_string(n);
}

} // namespace lf
