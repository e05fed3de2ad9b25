/*
 * Pins which texts the number parsers accept and what they leave in the output variable. Tables of
 * texts run through the two non-negative parsers, and single tests cover overflow, signs and the
 * locale. The output is written on refusal too: zero when the text is no number that can be held,
 * otherwise the number read, cut to a whole one for integers. The locale test changes state of the
 * whole process, so it restores it before it checks or skips.
 */
#include "state/NumericParsers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <stdlib.h>

namespace {

struct DoubleCase {
    const char* text;
    bool accepted;
    // Compared on refusal as well: "-3" is refused but leaves -3, while "abc" leaves 0.
    double stored;
};

class NonNegativeDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(NonNegativeDoubleTest, AcceptsAndStores) {
    const DoubleCase& c = GetParam();
    // No row stores 99, so a parser that left the output untouched would fail the second check.
    double value = 99;
    EXPECT_EQ(ParseNonNegativeDouble(c.text, value), c.accepted) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.stored) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NonNegativeDoubleTest,
    ::testing::Values(
        DoubleCase{"12.5", true, 12.5}, DoubleCase{"0", true, 0}, DoubleCase{"-3", false, -3},
        DoubleCase{"abc", false, 0}, DoubleCase{"-0", true, 0}, DoubleCase{".5", true, 0.5},
        DoubleCase{"5.", true, 5}, DoubleCase{"007.250", true, 7.25},
        // Refused whatever the locale or the C library would read.
        DoubleCase{"", false, 0}, DoubleCase{".", false, 0}, DoubleCase{"-", false, 0},
        DoubleCase{"1.2.3", false, 0}, DoubleCase{"1e3", false, 0}, DoubleCase{"inf", false, 0},
        DoubleCase{"nan", false, 0}, DoubleCase{"0x10", false, 0}, DoubleCase{" 12", false, 0},
        DoubleCase{"12 ", false, 0}, DoubleCase{"1,5", false, 0}, DoubleCase{"1,000", false, 0},
        DoubleCase{"+5", false, 0}, DoubleCase{"5-", false, 0}, DoubleCase{"--5", false, 0}));

TEST(NonNegativeDoubleTest, NegativeZeroCountsAsNotNegative) {
    double value = 1;
    EXPECT_TRUE(ParseNonNegativeDouble("-0.0", value));
    // -0.0 equals 0.0, so this holds whichever sign the stored zero has.
    EXPECT_EQ(value, 0.0);
}

TEST(NonNegativeDoubleTest, NumberBeyondDoubleRangeIsRefusedAndStoresZero) {
    // A one and 400 zeros is 1e400, above the largest double of about 1.8e308, where strtod()
    // would give infinity.
    const std::string huge = "1" + std::string(400, '0');
    double value = 1;
    EXPECT_FALSE(ParseNonNegativeDouble(huge, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(ParseDouble("-" + huge, value));
    EXPECT_EQ(value, 0.0);
}

struct IntegerCase {
    const char* text;
    bool accepted;
    int64_t stored;
};

class NonNegativeIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(NonNegativeIntegerTest, AcceptsAndStores) {
    const IntegerCase& c = GetParam();
    int64_t value = 99;
    EXPECT_EQ(ParseNonNegativeInteger(c.text, value), c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(value, c.stored) << '"' << c.text << '"';
}

// The fraction is cut toward zero: "12.5" leaves 12 and "-0.5" leaves 0. 2147483648 is one above
// the 32-bit limit but fits the int64_t output, so it is stored though refused.
// 9223372036854775808 is one above the int64_t limit, so 0 is stored.
INSTANTIATE_TEST_SUITE_P(
    Texts, NonNegativeIntegerTest,
    ::testing::Values(
        IntegerCase{"12", true, 12}, IntegerCase{"12.0", true, 12}, IntegerCase{"12.5", false, 12},
        IntegerCase{"-4", false, -4}, IntegerCase{"-0.5", false, 0}, IntegerCase{"abc", false, 0},
        IntegerCase{"0", true, 0}, IntegerCase{"", false, 0},
        // The fields hold 32-bit integers: larger values are refused, not cut.
        IntegerCase{"2147483647", true, 2147483647}, IntegerCase{"2147483648", false, 2147483648},
        IntegerCase{"4294967296", false, 4294967296}, IntegerCase{"9223372036854775808", false, 0},
        IntegerCase{"99999999999999999999", false, 0}, IntegerCase{"1e2", false, 0}));

TEST(ParseDoubleTest, AnySignIsAccepted) {
    double value = 1;
    EXPECT_TRUE(ParseDouble("-0.169", value));
    EXPECT_DOUBLE_EQ(value, -0.169);
    EXPECT_TRUE(ParseDouble("1.538", value));
    EXPECT_DOUBLE_EQ(value, 1.538);
    EXPECT_FALSE(ParseDouble("x", value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(ParseDouble("-", value));
    EXPECT_FALSE(ParseDouble("-nan", value));
    EXPECT_TRUE(std::isfinite(value));
}

TEST(ParseDoubleTest, IgnoresTheUsersLocale) {
    // A decimal comma locale must not change what a point means.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // Without the locale installed, it is compiled from the system's locale sources into a
    // folder of its own for this test.
    std::string compiled;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        // mkdtemp() writes the folder's real name over the X's, so this must be a writable array.
        char folder[] = "/tmp/velquin-locale-XXXXXX";
        if (::mkdtemp(folder) != nullptr) {
            compiled = folder;
            // The compiled folder bears the name given to setlocale(), as that is what the C
            // library looks up under LOCPATH.
            const std::string make =
                "localedef -i de_DE -f UTF-8 '" + compiled + "/de_DE.UTF-8' >/dev/null 2>&1";
            if (std::system(make.c_str()) == 0) {
                ::setenv("LOCPATH", compiled.c_str(), 1);
            }
        }
    }
    // Called by hand on both ways out, so a new early return after this point must call it too.
    const auto cleanUp = [&] {
        std::setlocale(LC_NUMERIC, saved.c_str());
        // Empty unless a folder was made, so rm never runs on an empty path.
        if (!compiled.empty()) {
            ::unsetenv("LOCPATH");
            std::system(("rm -rf '" + compiled + "'").c_str());
        }
    };
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        cleanUp();
        GTEST_SKIP() << "no German locale installed or buildable";
    }
    // Results are kept and checked only after the clean-up. In this locale strtod() would stop at
    // the point of "2.5" and give 2, but read "2,5" as 2.5.
    double value = 0;
    const bool point = ParseDouble("2.5", value);
    const double pointValue = value;
    const bool comma = ParseDouble("2,5", value);
    cleanUp();
    EXPECT_TRUE(point);
    EXPECT_DOUBLE_EQ(pointValue, 2.5);
    EXPECT_FALSE(comma);
}

} // namespace
