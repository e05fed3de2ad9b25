#pragma once

#include <cstdint>

// An opaque RGB colour as the model keeps it; the windows turn it into their own colour type.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    friend bool operator==(const Color&, const Color&) = default;
};
