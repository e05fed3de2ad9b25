#include "state/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

struct MaskShape {
    int wholeDigits = 1;   // least number of digits before the point
    int decimals = 0;      // decimals the value is rounded to
    int fixedDecimals = 0; // decimals always shown, trailing zeros included
};

MaskShape ReadMask(std::string_view mask) {
    MaskShape shape;
    std::size_t i = 0;
    if (i < mask.size() && mask[i] == '-') {
        ++i;
    }
    int zeros = 0;
    for (; i < mask.size() && mask[i] != '.'; ++i) {
        zeros += mask[i] == '0' ? 1 : 0;
    }
    shape.wholeDigits = std::max(1, zeros);
    if (i < mask.size()) {
        ++i;
        for (; i < mask.size(); ++i) {
            if (mask[i] == '0' || mask[i] == '#') {
                ++shape.decimals;
                if (mask[i] == '0') {
                    shape.fixedDecimals = shape.decimals;
                }
            }
        }
    }
    // A double holds no more than 17 significant digits; more decimals would only show noise.
    shape.decimals = std::min(shape.decimals, 20);
    shape.fixedDecimals = std::min(shape.fixedDecimals, shape.decimals);
    return shape;
}

// The decimal digits of magnitude rounded half away from zero to the given decimals, without a
// point: whole digits followed by exactly `decimals` digits. The same in every locale: the
// digits come from std::to_chars, never from the C library's locale-following printf.
std::string RoundedDigits(double magnitude, int decimals) {
    // to_chars writes the exact binary value correctly rounded, so the digit after the last
    // kept one decides the rounding; 30 extra digits keep a carry from far digits out of the
    // decision. The largest double has 309 whole digits.
    const int precision = decimals + 30;
    char buffer[400];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                       std::chars_format::fixed, precision);
    if (written.ec != std::errc()) {
        return std::string(static_cast<std::size_t>(decimals) + 1, '0');
    }
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    std::string digits(whole);
    digits += fraction.substr(0, static_cast<std::size_t>(decimals));
    const bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) &&
                         fraction[static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        std::size_t k = digits.size();
        while (k > 0) {
            --k;
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                break;
            }
        }
    }
    return digits;
}

} // namespace

std::string FormatNumber(double value, std::string_view mask) {
    if (!std::isfinite(value)) {
        value = 0;
    }
    const MaskShape shape = ReadMask(mask);
    std::string digits = RoundedDigits(std::fabs(value), shape.decimals);
    const std::size_t wholeCount = digits.size() - static_cast<std::size_t>(shape.decimals);
    std::string whole = digits.substr(0, wholeCount);
    std::string fraction = digits.substr(wholeCount);

    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() < static_cast<std::size_t>(shape.wholeDigits)) {
        whole.insert(0, static_cast<std::size_t>(shape.wholeDigits) - whole.size(), '0');
    }
    while (fraction.size() > static_cast<std::size_t>(shape.fixedDecimals) &&
           fraction.back() == '0') {
        fraction.pop_back();
    }
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += whole;
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    return text;
}

std::string FormatMinDecimals(double value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    const double scaled = std::round(value * 100);
    // Beyond 2^62 hundredths no decimals can be told apart anyway.
    if (!(std::fabs(scaled) < 4.6e18)) {
        return FormatNumber(value, "##");
    }
    const int64_t hundredths = std::llabs(static_cast<int64_t>(scaled));
    if (hundredths % 100 == 0) {
        return FormatNumber(value, "##");
    }
    if (hundredths % 10 > 0) {
        return FormatNumber(value, "##.00");
    }
    return FormatNumber(value, "##.0");
}
