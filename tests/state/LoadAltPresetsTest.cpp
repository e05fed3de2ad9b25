/*
 * Tests how presets are read from VelquinData/VelquinPresets.txt below a given folder into
 * gPresets. The count comes from numPresets, and each entry is looked up by key, so the order of
 * lines in the file does not matter. Old entries are dropped even when nothing can be read. A
 * missing file is passed over in silence, while a damaged or unreadable one leaves a text in
 * messages.
 */
#include "StateTestSupport.h"

#include "state/LoadAltPresets.h"

#include <gtest/gtest.h>

namespace {

class LoadAltPresetsTest : public StateTest {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees files written by
    // another.
    TempFolder data;
};

TEST_F(LoadAltPresetsTest, ReadsEveryFieldInTheFileOrder) {
    data.CopyFixture("presets.txt", "VelquinData/VelquinPresets.txt");
    ASSERT_TRUE(LoadAltPresetsFromFolder(data.path()));
    EXPECT_TRUE(messages.empty());
    // Stops here on a wrong count, since entries 0 to 2 are read below.
    ASSERT_EQ(gPresets.size(), 3u);
    ASSERT_EQ(gPresets.size(), 3u);

    const PresetClass& prostate = gPresets[0];
    EXPECT_EQ(prostate.menuName, "Prostate 78 Gy");
    EXPECT_EQ(prostate.name, "Prostate 78 Gy in 39");
    EXPECT_EQ(prostate.modality, "EBRT");
    EXPECT_EQ(prostate.isotope, 0);
    // Doses are held in hundredths of a gray: 78 Gy is 7800, and 7800 over 39 fractions gives 200
    // each.
    EXPECT_EQ(prostate.totalDose, 7800);
    EXPECT_EQ(prostate.numFractions, 39);
    EXPECT_FALSE(prostate.BID);
    EXPECT_EQ(prostate.TxDaysPerWk, 5);
    EXPECT_EQ(prostate.dosePerFrac, 200);
    EXPECT_DOUBLE_EQ(prostate.RBE, 1);
    EXPECT_DOUBLE_EQ(prostate.doseRxPct, 100); // field 14
    EXPECT_DOUBLE_EQ(prostate.doseTxPct, 95);  // field 15

    const PresetClass& bid = gPresets[1]; // the line stands last in the file
    EXPECT_EQ(bid.menuName, "BID");
    EXPECT_FALSE(bid.BID); // -1 is not above 0

    const PresetClass& ldr = gPresets[2];
    EXPECT_EQ(ldr.isotope, 192);
    EXPECT_EQ(ldr.totalDose, 4500); // 4500.7 truncated
    EXPECT_TRUE(ldr.BID);
    EXPECT_DOUBLE_EQ(ldr.doseRate, 50.5);
    EXPECT_DOUBLE_EQ(ldr.time, 2.5);
}

TEST_F(LoadAltPresetsTest, HeaderOnlyOrZeroCountReadsNoPresets) {
    for (const char* text : {"VelquinPresets\n", "VelquinPresets\nnumPresets\t0\n"}) {
        // Two old entries are put back on each pass, so an empty list proves that the load cleared
        // them. Without a numPresets line the count reads as "0", the same as an explicit zero.
        gPresets.resize(2);
        data.Write("VelquinData/VelquinPresets.txt", text);
        EXPECT_TRUE(LoadAltPresetsFromFolder(data.path())) << text;
        EXPECT_EQ(gPresets.size(), 0u);
        EXPECT_TRUE(gPresets.empty());
    }
}

TEST_F(LoadAltPresetsTest, MissingPresetLineReadsAsZeroTexts) {
    // The count alone decides how many entries are made. Each lookup for the absent line answers
    // "0", which becomes the text "0" or the number 0.
    data.Write("VelquinData/VelquinPresets.txt", "VelquinPresets\nnumPresets\t1\n");
    ASSERT_TRUE(LoadAltPresetsFromFolder(data.path()));
    ASSERT_EQ(gPresets.size(), 1u);
    EXPECT_EQ(gPresets[0].menuName, "0");
    EXPECT_EQ(gPresets[0].name, "0");
    EXPECT_EQ(gPresets[0].modality, "0");
    EXPECT_EQ(gPresets[0].totalDose, 0);
    EXPECT_FALSE(gPresets[0].BID);
}

TEST_F(LoadAltPresetsTest, DamagedFileBeepsWarnsAndListsNoPresets) {
    data.CopyFixture("presets_damaged.txt", "VelquinData/VelquinPresets.txt");
    gPresets.resize(1);
    EXPECT_FALSE(LoadAltPresetsFromFolder(data.path()));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"The VelquinPresets file appears to be damaged."});
    EXPECT_TRUE(gPresets.empty());
}

TEST_F(LoadAltPresetsTest, MissingFolderOrFileReadsNothingSilently) {
    gPresets.resize(4);
    EXPECT_FALSE(LoadAltPresetsFromFolder(data.path()));
    EXPECT_EQ(gPresets.size(), 0u);
    // This creates the VelquinData folder without the presets file, so the next call meets a
    // missing file where the first met a missing folder.
    data.Write("VelquinData/Other.txt", "");
    EXPECT_FALSE(LoadAltPresetsFromFolder(data.path()));
    EXPECT_FALSE(LoadAltPresetsFromFolder(data.path() / "absent"));
    EXPECT_FALSE(LoadAltPresetsFromFolder({}));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(LoadAltPresetsTest, UnreadableFileShowsTheIOMessage) {
    // A folder under the file's name exists but cannot be read as a file, which leads to the I/O
    // message instead of the silent path.
    std::filesystem::create_directories(data.path() / "VelquinData/VelquinPresets.txt");
    EXPECT_FALSE(LoadAltPresetsFromFolder(data.path()));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "VelquinPresets.txt an IO exception occurred in LoadAltPresets"});
}

} // namespace
