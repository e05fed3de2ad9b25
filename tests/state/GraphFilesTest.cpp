// The picture placement file and the survival data points file.

#include "state/GraphFiles.h"
#include "state/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Uses the lenient reader, which puts a number in place of whatever it cannot read.
// ParseCheckedPictureSettings further down refuses such text and says why.
PictureSettings Parse(const std::string& text) {
    std::istringstream in(text);
    return ParsePictureSettings(in);
}

DataPoints Points(const std::string& text) {
    std::istringstream in(text);
    return ParseDataPoints(in);
}

TEST(PictureSettingsFile, WritesTenLinesAndReadsThemBack) {
    PictureSettings s;
    s.srcLeft = -12;
    s.srcTop = 7;
    s.srcWidth = 640;
    s.srcHeight = 480;
    s.destLeft = 0.125;
    s.destTop = -0.1;
    s.destWidth = 0.5;
    s.destHeight = 1.2;
    const std::string text = PictureSettingsText(s, "fig3.png");
    EXPECT_EQ(text, "VelquinPictureSettings\r\nfig3.png\r\n-12\r\n7\r\n640\r\n480\r\n0.5\r\n1.2\r\n"
                    "0.125\r\n-0.1\r\n");
    EXPECT_EQ(Parse(text), s);
    EXPECT_EQ(PictureSettingsFileName("fig3.png"), "fig3.png_VelquinPictureSettings.txt");
    // An empty picture name becomes "Unknown" both in the file's name and on its second line, so
    // that line is never blank.
    EXPECT_EQ(PictureSettingsFileName(""), "Unknown_VelquinPictureSettings.txt");
    EXPECT_NE(PictureSettingsText(s, "").find("\r\nUnknown\r\n"), std::string::npos);
}

TEST(PictureSettingsFile, ReadsLeadingNumbersAndZeroForTheRest) {
    // Another program's header and name; 12.9 truncates to 12, -3.7 to -3; text reads 0.
    const PictureSettings s =
        Parse("Other header\nwhatever.jpg\n12.9\n-3.7\nabc\n  44px\n0.5\n0.25\n\n1e-1\n");
    EXPECT_EQ(s.srcLeft, 12);
    EXPECT_EQ(s.srcTop, -3);
    EXPECT_EQ(s.srcWidth, 0);
    // Leading blanks are skipped and reading stops at the first character that does not belong to
    // the number.
    EXPECT_EQ(s.srcHeight, 44);
    EXPECT_DOUBLE_EQ(s.destWidth, 0.5);
    EXPECT_DOUBLE_EQ(s.destHeight, 0.25);
    // The blank ninth line counts as a line and reads 0; were it skipped, the 0.1 after it would
    // land here.
    EXPECT_DOUBLE_EQ(s.destLeft, 0);
    EXPECT_DOUBLE_EQ(s.destTop, 0.1);
}

TEST(PictureSettingsFile, HeaderOnlyOrHostileValuesGiveZerosNeverNonFinite) {
    // Lines that are not there at all read as 0, just like text.
    EXPECT_EQ(Parse("VelquinPictureSettings\r\n"), (PictureSettings{0, 0, 0, 0, 0, 0, 0, 0}));
    const PictureSettings s = Parse("h\nn\n1e300\n-1e300\ninf\nnan\nnan\ninf\n0x10\n-inf\n");
    // A finite number beyond the range is held at the nearest int32_t limit, whereas infinity and
    // nan become 0.
    EXPECT_EQ(s.srcLeft, 2147483647);
    EXPECT_EQ(s.srcTop, -2147483647 - 1);
    EXPECT_EQ(s.srcWidth, 0);
    EXPECT_EQ(s.srcHeight, 0);
    // These come from "nan", "inf", "0x10" and "-inf"; hexadecimal is not understood, so the third
    // gives 0 and not 16.
    for (double v : {s.destWidth, s.destHeight, s.destLeft, s.destTop}) {
        EXPECT_EQ(v, 0);
    }
}

// Every value the dialog takes is written as a plain decimal and read back to the same double.
TEST(PictureSettingsFile, WrittenValuesReadBackExactlyAsPlainDecimals) {
    const struct {
        double value;
        const char* written;
    } cases[] = {
        {0.0001, "0.0001"},
        {100000, "100000"},
        {1e9, "1000000000"},
        {-1e9, "-1000000000"},
        {2.5e-7, "0.00000025"},
        {123456789.125, "123456789.125"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {-0.0, "-0"},
        {5e-324, nullptr}, // the smallest subnormal: 323 zeros after the point, then 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Destination width and height must be above 0; left and top take any value.
        const double size = c.value > 0 ? c.value : 1;
        // The source fields sit at or near the ends of their range, and the value goes in with
        // both signs, as left and as top.
        const PictureSettings s{-2147483647, 2147483647, 1,    2147483647,
                                c.value,     -c.value,   size, size};
        const std::string text = PictureSettingsText(s, "fig3.png");
        // The search starts behind the eight characters of the name, because the header itself
        // contains the letter e.
        EXPECT_EQ(text.find_first_of("eE", text.find("fig3.png") + 8), std::string::npos) << text;
        if (c.written != nullptr) {
            EXPECT_NE(text.find(std::string("\r\n") + c.written + "\r\n"), std::string::npos)
                << text;
        }
        PictureSettings read;
        std::string why;
        ASSERT_TRUE(ParseCheckedPictureSettings(text, read, why)) << why << "\n" << text;
        EXPECT_EQ(read, s);
        // Comparing doubles treats -0.0 and 0.0 as equal, so a lost minus sign would pass the
        // check above.
        EXPECT_EQ(std::signbit(read.destLeft), std::signbit(s.destLeft));
        // The lenient reader has to give the same result as the strict one for any text written
        // here.
        EXPECT_EQ(Parse(text), s);
    }
}

// Files that earlier versions wrote with exponents ("1e-04" for 0.0001) are still read; text
// that is a number only in other notations is still refused, naming the line.
TEST(PictureSettingsFile, ExponentsOfEarlierFilesAreReadOtherNotationsRefused) {
    const std::string head = "VelquinPictureSettings\r\nfig3.png\r\n0\r\n0\r\n500\r\n500\r\n";
    PictureSettings s;
    std::string why;
    ASSERT_TRUE(
        ParseCheckedPictureSettings(head + "1e-04\r\n1e+05\r\n2.5E-07\r\n-1.5e3\r\n", s, why))
        << why;
    EXPECT_EQ(s, (PictureSettings{0, 0, 500, 500, 2.5e-7, -1500, 0.0001, 100000}));
    ASSERT_TRUE(ParseCheckedPictureSettings(
        "VelquinPictureSettings\nx\n1e+02\n-2E1\n5e0\n6\n.5e1\n1.e-1\n0\n0\n", s, why))
        << why;
    // Whole-number fields take exponents too, so 1e+02 is 100, and a digit may be missing on one
    // side of the point: ".5e1" is 5 and "1.e-1" is 0.1.
    EXPECT_EQ(s, (PictureSettings{100, -20, 5, 6, 0, 0, 5, 0.1}));

    for (const char* bad : {"1e", "e5", "1e+", "1e+-5", "1e5.5", "+1e5", "1 e5", "0x1p3", "inf",
                            "nan", "1e400", "--1e2", "1,5e2"}) {
        SCOPED_TRACE(bad);
        // Eight distinct values, so that a refused file which had already filled some of the
        // fields would be noticed.
        PictureSettings untouched{1, 2, 3, 4, 5, 6, 7, 8};
        why.clear();
        EXPECT_FALSE(
            ParseCheckedPictureSettings(head + bad + "\r\n1\r\n0\r\n0\r\n", untouched, why));
        // The bad text stands on the seventh line, which holds the destination width, and the
        // message quotes it as written.
        EXPECT_EQ(why, std::string("its destination width \"") + bad + "\" is not a number");
        EXPECT_EQ(untouched, (PictureSettings{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

TEST(PictureSettingsFile, ApplyingIsWhole) {
    InitGlobals();
    const PictureSettings s{1, 2, 3, 4, 0.1, 0.2, 0.3, 0.4};
    ApplyPictureSettings(s);
    EXPECT_EQ(CurrentPictureSettings(), s);
    EXPECT_EQ(gGraph.picture.srcHeight, 4);
    EXPECT_DOUBLE_EQ(gGraph.picture.destHeight, 0.4);
    // The picture's placement is global, so it is put back for the tests that follow.
    InitGlobals();
}

TEST(DataPointsFile, ReadsTabSeparatedPairsAndSkipsEverythingElse) {
    std::string text = "Dose\tSF\r\n// 100\t0.5 is a comment\r\n\r\n";
    for (int i = 0; i < 12; ++i) {
        text += std::to_string(100 * i) + "\t" + std::to_string(1.0 / (i + 1)) + "\r\n";
        // The bad lines stand among good ones, which shows that each is skipped by itself and
        // reading goes on after it.
        if (i == 3) {
            text += "300 0.2\r\n";       // spaces do not separate
            text += "400\tfraction\r\n"; // second field is text
            text += "500\r\n";           // one field
            text += "1e999\t0.1\r\n";    // not finite
            text += "600\tnan\r\n";
        }
    }
    text += "700\t0.01\t99\tignored\r\n";
    const DataPoints p = Points(text);
    // Twelve pairs come from the loop and one from the last line, whose extra fields are ignored.
    // The heading is dropped because its fields are not numbers.
    ASSERT_EQ(p.doses.size(), 13u);
    EXPECT_EQ(p.doses.size(), p.fractions.size());
    EXPECT_DOUBLE_EQ(p.doses[0], 0);
    EXPECT_DOUBLE_EQ(p.fractions[0], 1);
    EXPECT_DOUBLE_EQ(p.doses[11], 1100);
    EXPECT_DOUBLE_EQ(p.doses[12], 700);
    EXPECT_DOUBLE_EQ(p.fractions[12], 0.01);
    EXPECT_EQ(DataPointsLoadedText(12), "12 (x,y) data pairs were loaded");
}

TEST(DataPointsFile, StopsAtTwoHundredAndReadsNothingFromEmptyOrSpaceSeparatedFiles) {
    std::string text;
    // Doses count from 0, so the two hundredth pair, the last one kept, has dose 199.
    for (int i = 0; i < 250; ++i) {
        text += std::to_string(i) + "\t0.5\n";
    }
    const DataPoints p = Points(text);
    EXPECT_EQ(p.doses.size(), kMaxDataPoints);
    EXPECT_DOUBLE_EQ(p.doses.back(), 199);
    EXPECT_TRUE(Points("").doses.empty());
    EXPECT_TRUE(Points("// only\n// comments\n").doses.empty());
    EXPECT_TRUE(Points("100 0.5\n200 0.25\n").doses.empty());
    // Negative and out-of-order values are kept as read.
    const DataPoints odd = Points("-5\t2\n-10\t0\n");
    ASSERT_EQ(odd.doses.size(), 2u);
    EXPECT_DOUBLE_EQ(odd.fractions[0], 2);
}

} // namespace
