#include "base/NumericGuards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The program's integer conversions side by side, over the values where they part: a window's
// corner or a field's value saturates at both ends of the range, a page number or page count
// stops at 0, a decimal value is cut toward zero and a non-finite one gives 0.
TEST(NumericGuardsTest, WholeNumberConversionsSaturate) {
    struct Case {
        int64_t value;
        int32_t clamped, count;
    };
    const Case cases[] = {
        {0, 0, 0},
        {7, 7, 7},
        {-7, -7, 0},
        {int64_t{kMax}, kMax, kMax},
        {int64_t{kMax} + 1, kMax, kMax},
        {int64_t{kMin}, kMin, 0},
        {int64_t{kMin} - 1, kMin, 0},
        {std::numeric_limits<int64_t>::max(), kMax, kMax},
        {std::numeric_limits<int64_t>::min(), kMin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampToInt32(c.value), c.clamped);
        EXPECT_EQ(ClampToCountInt32(c.value), c.count);
    }
}

TEST(NumericGuardsTest, DecimalConversionsTruncateOrRoundHalfUp) {
    struct Case {
        double value;
        int32_t truncated, rounded;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2.9, 2, 3},
        {2.5, 2, 3},
        {-2.5, -2, -2},
        {-2.9, -2, -3},
        {0.49, 0, 0},
        {-0.0, 0, 0},
        {3e9, kMax, kMax},
        {-3e9, kMin, kMin},
        {inf, 0, 0},
        {-inf, 0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt32(c.value), c.truncated);
        EXPECT_EQ(RoundHalfUpToInt32(c.value), c.rounded);
    }
}

} // namespace
