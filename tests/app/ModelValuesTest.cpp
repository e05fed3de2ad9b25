#include "kit/ModelValues.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A colour reaches the screen alike whether the model keeps it or a window writes it as
// 0xRRGGBB: red in the high byte, blue in the low one, always opaque, and bits above the 24 of
// the colour change nothing.
TEST(ModelValuesTest, ColoursOfTheModelAndOfTheWindowsConvertAlike) {
    struct Case {
        Color color;
        uint32_t rgb;
    };
    const Case cases[] = {
        {{0xC0, 0x40, 0x40}, 0xC04040u},
        {{0x00, 0x00, 0x00}, 0x000000u},
        {{0xFF, 0xFF, 0xFF}, 0xFFFFFFu},
        {{0x12, 0x34, 0x56}, 0xAB123456u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        const QColor expected(c.color.r, c.color.g, c.color.b);
        EXPECT_EQ(ToQColor(c.color), expected);
        EXPECT_EQ(ToQColor(c.rgb), expected);
        EXPECT_EQ(ToQColor(c.rgb).alpha(), 255);
    }
}

} // namespace
