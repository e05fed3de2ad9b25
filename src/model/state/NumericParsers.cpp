#include "state/NumericParsers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Reads numeric text as a double; false when the text is not numeric or its value is not finite.
bool ReadNumber(std::string_view text, double& value) {
    value = 0;
    if (!IsNumericText(text)) {
        return false;
    }
    double parsed = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const std::from_chars_result result =
        std::from_chars(first, last, parsed, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

bool IsNumericText(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool ParseNonNegativeDouble(std::string_view text, double& value) {
    if (!ReadNumber(text, value)) {
        return false;
    }
    return value >= 0;
}

bool ParseNonNegativeInteger(std::string_view text, int64_t& value) {
    value = 0;
    double x = 0;
    if (!ReadNumber(text, x)) {
        return false;
    }
    // 2^63 is exact as a double; anything at or beyond it does not fit the stored integer.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(x > -kLimit && x < kLimit)) {
        return false;
    }
    value = static_cast<int64_t>(x);
    return x >= 0 && static_cast<double>(value) == x &&
           value <= std::numeric_limits<int32_t>::max();
}

bool ParseDouble(std::string_view text, double& value) {
    return ReadNumber(text, value);
}
