/*
 * Checks the text that FormatNumber makes of a value and a mask, and that FormatMinDecimals makes
 * of a value alone. Each function has a table of values and expected texts that drives a
 * parameterised suite; the mask table is run twice, once under the locale in force and once under
 * three named locales in turn. A plain test then joins two FormatMinDecimals results into a label
 * with subscript markup.
 */
#include "state/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

// One row of the mask table; text is the complete expected output, so a stray blank or sign also
// fails.
struct MaskCase {
    double value;
    const char* mask;
    const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(FormatNumberTest, WritesTheMask) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.mask), c.text) << c.value << " with " << c.mask;
}

// The same text under the locales of decimal-comma desktops, whose C library writes "0,5" and,
// in French, groups thousands with a narrow no-break space. scripts/install-deps.sh generates
// them; a machine without them fails here rather than passing untried.
TEST_P(FormatNumberTest, WritesTheMaskInEveryLocale) {
    const MaskCase& c = GetParam();
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied into a string because later setlocale calls may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = before ? before : "C";
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is not installed: scripts/install-deps.sh generates it";
        EXPECT_EQ(FormatNumber(c.value, c.mask), c.text)
            << c.value << " with " << c.mask << " under " << locale;
    }
    // The locale belongs to the whole process, so the saved one goes back before other tests run.
    std::setlocale(LC_ALL, saved.c_str());
}

// Exact halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Before the point a mask sets the
// least number of digits, not the most, so 1234567.891 under ###.00 keeps all seven. The minus
// sign appears without one in the mask, as for -2.5 under ###, but is dropped when the result
// rounds to zero, as -0.004 does.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatNumberTest,
    ::testing::Values(MaskCase{64.8, "-####.00", "64.80"}, MaskCase{-12.345, "-####.00", "-12.35"},
                      MaskCase{-12.344, "-####.00", "-12.34"},
                      MaskCase{1234567.891, "###.00", "1234567.89"},
                      // A value below 1 keeps its leading zero.
                      MaskCase{0.5, "###.00", "0.50"}, MaskCase{0.25, "#.0", "0.3"},
                      MaskCase{0.04, "##.0", "0.0"}, MaskCase{0, "###", "0"},
                      MaskCase{0.4, "###", "0"}, MaskCase{2.5, "###", "3"},
                      MaskCase{-2.5, "###", "-3"}, MaskCase{199.96, "###.0", "200.0"},
                      MaskCase{9.996, "##.00", "10.00"}, MaskCase{0.125, "##.00", "0.13"},
                      // The binary value of 2.675 lies just below the half.
                      MaskCase{2.675, "##.00", "2.67"}, MaskCase{3.14159, "##.0000", "3.1416"},
                      MaskCase{-3.5, "-###.0", "-3.5"}, MaskCase{-0.004, "-####.00", "0.00"},
                      MaskCase{-0.0, "##.0", "0.0"}, MaskCase{42, "000000", "000042"},
                      MaskCase{7.5, "000.00", "007.50"}, MaskCase{12, "0", "12"},
                      // Optional decimals drop trailing zeros.
                      MaskCase{2.5, "#.##", "2.5"}, MaskCase{2, "#.##", "2"},
                      MaskCase{-1.0e12, "#", "-1000000000000"},
                      // Not finite: never "nan" or "inf".
                      MaskCase{std::numeric_limits<double>::quiet_NaN(), "-####.00", "0.00"},
                      MaskCase{std::numeric_limits<double>::infinity(), "###", "0"},
                      MaskCase{-std::numeric_limits<double>::infinity(), "##.0", "0.0"}));

struct MinDecimalsCase {
    double value;
    const char* text;
};

class FormatMinDecimalsTest : public ::testing::TestWithParam<MinDecimalsCase> {};

TEST_P(FormatMinDecimalsTest, ShowsTheHundredthWithFewestDecimals) {
    EXPECT_EQ(FormatMinDecimals(GetParam().value), GetParam().text) << GetParam().value;
}

// Each result is the nearest hundredth without trailing zeros: 2.996 is 3.00 and prints as 3,
// while 2.994 stops at 2.99. What rounds to nothing prints as 0, and so do NaN and infinity.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatMinDecimalsTest,
    ::testing::Values(MinDecimalsCase{2, "2"}, MinDecimalsCase{2.5, "2.5"},
                      MinDecimalsCase{2.25, "2.25"}, MinDecimalsCase{2.996, "3"},
                      MinDecimalsCase{2.994, "2.99"}, MinDecimalsCase{10, "10"},
                      MinDecimalsCase{3.5, "3.5"}, MinDecimalsCase{1.75, "1.75"},
                      MinDecimalsCase{0.5, "0.5"}, MinDecimalsCase{0.05, "0.05"},
                      MinDecimalsCase{0, "0"}, MinDecimalsCase{0.001, "0"},
                      // Negative values keep their decimals and sign.
                      MinDecimalsCase{-2.5, "-2.5"}, MinDecimalsCase{-0.25, "-0.25"},
                      MinDecimalsCase{-3, "-3"}, MinDecimalsCase{1e20, "100000000000000000000"},
                      MinDecimalsCase{std::numeric_limits<double>::quiet_NaN(), "0"},
                      MinDecimalsCase{std::numeric_limits<double>::infinity(), "0"}));

TEST(FormatMinDecimalsTest, LabelsOfTheLinearQuadraticLinearModel) {
    EXPECT_EQ("LQ<sub>" + FormatMinDecimals(6.0) + "</sub>-L<sub>" + FormatMinDecimals(7.5) +
                  "</sub>",
              "LQ<sub>6</sub>-L<sub>7.5</sub>");
}

} // namespace
