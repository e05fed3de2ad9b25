#include "base/ParseColor.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A two-character pair read as hexadecimal: the digits before the first non-digit count, so
// "4z" gives 4 and "zz" gives 0. A pair beyond the end of the text gives 0.
uint8_t ReadPair(const std::string& text, size_t start) {
    int value = 0;
    for (size_t i = start; i < start + 2 && i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
    }
    return static_cast<uint8_t>(value);
}

} // namespace

Color ParseColor(const std::string& text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ') {
            compact.push_back(c);
        }
    }
    if (compact.size() < 2 || compact[0] != '&' || (compact[1] != 'h' && compact[1] != 'H')) {
        return Color{};
    }
    return Color{ReadPair(compact, 2), ReadPair(compact, 4), ReadPair(compact, 6)};
}
