// The picture placement file and the survival data points file.

#include "state/GraphFiles.h"
#include "state/Globals.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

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
    EXPECT_EQ(s.srcHeight, 44);
    EXPECT_DOUBLE_EQ(s.destWidth, 0.5);
    EXPECT_DOUBLE_EQ(s.destHeight, 0.25);
    EXPECT_DOUBLE_EQ(s.destLeft, 0);
    EXPECT_DOUBLE_EQ(s.destTop, 0.1);
}

TEST(PictureSettingsFile, HeaderOnlyOrHostileValuesGiveZerosNeverNonFinite) {
    EXPECT_EQ(Parse("VelquinPictureSettings\r\n"), (PictureSettings{0, 0, 0, 0, 0, 0, 0, 0}));
    const PictureSettings s = Parse("h\nn\n1e300\n-1e300\ninf\nnan\nnan\ninf\n0x10\n-inf\n");
    EXPECT_EQ(s.srcLeft, 2147483647);
    EXPECT_EQ(s.srcTop, -2147483647 - 1);
    EXPECT_EQ(s.srcWidth, 0);
    EXPECT_EQ(s.srcHeight, 0);
    for (double v : {s.destWidth, s.destHeight, s.destLeft, s.destTop}) {
        EXPECT_EQ(v, 0);
    }
}

TEST(PictureSettingsFile, ApplyingIsWhole) {
    InitGlobals();
    const PictureSettings s{1, 2, 3, 4, 0.1, 0.2, 0.3, 0.4};
    ApplyPictureSettings(s);
    EXPECT_EQ(CurrentPictureSettings(), s);
    EXPECT_EQ(gPicSrcHeight, 4);
    EXPECT_DOUBLE_EQ(gPicDestHeight, 0.4);
    InitGlobals();
}

TEST(DataPointsFile, ReadsTabSeparatedPairsAndSkipsEverythingElse) {
    std::string text = "Dose\tSF\r\n// 100\t0.5 is a comment\r\n\r\n";
    for (int i = 0; i < 12; ++i) {
        text += std::to_string(100 * i) + "\t" + std::to_string(1.0 / (i + 1)) + "\r\n";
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
