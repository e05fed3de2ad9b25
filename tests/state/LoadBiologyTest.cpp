/*
 * Tests one call that loads two things: the tissue sets into gAcuteTissues and gLateTissues, then
 * the tolerance table into gToleranceItems. The result is true only if the tissue file was read; a
 * missing tolerance file does not spoil it, but an unreadable one does. A missing or damaged
 * tissue file still lets the tolerance part run, whereas an I/O failure ends the load at once. The
 * flags gBiologyLoaded and gToleranceLoaded record the two parts separately.
 */
#include "StateTestSupport.h"

#include "state/LoadBiology.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LoadBiologyTest : public StateTest {
protected:
    // With "none" as the tolerance file name, the tests below find the table in the program
    // folder's VelquinData.
    bool Load(const std::string& toleranceFile = "none") {
        return LoadBiologyFromFolders(program.path(), data.path(), toleranceFile);
    }

    // Program and data folders are kept apart so that a test can show which of them a file was
    // taken from.
    TempFolder program;
    TempFolder data;
};

TEST_F(LoadBiologyTest, ReadsEveryFieldOfAcuteAndLateSets) {
    program.CopyFixture("biology_v190.txt", "VelquinData/VelquinBiology.txt");
    ASSERT_TRUE(Load());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(gBiologyLoaded);
    ASSERT_EQ(gAcuteTissues.size(), 2u);
    ASSERT_EQ(gAcuteTissues.size(), 2u);
    ASSERT_EQ(gLateTissues.size(), 1u);

    const VelquinClass& hn = gAcuteTissues[0];
    EXPECT_EQ(hn.name, "Head and neck");
    EXPECT_DOUBLE_EQ(hn.abRatio, 10);
    EXPECT_DOUBLE_EQ(hn.abRatioMin, 7);
    EXPECT_DOUBLE_EQ(hn.abRatioMax, 13);
    EXPECT_DOUBLE_EQ(hn.biology.Alpha, 0.35);
    EXPECT_DOUBLE_EQ(hn.biology.Tpot, 3);
    EXPECT_DOUBLE_EQ(hn.biology.Thalf, 1.5);
    EXPECT_DOUBLE_EQ(hn.biology.k, 0.9);
    EXPECT_DOUBLE_EQ(hn.biology.Tk, 21);
    EXPECT_TRUE(hn.biology.useK);
    EXPECT_DOUBLE_EQ(hn.biology.TDFdPower, 1.538);
    EXPECT_DOUBLE_EQ(hn.biology.TDFTNPower, -0.169);
    EXPECT_DOUBLE_EQ(hn.DT, 20);
    EXPECT_DOUBLE_EQ(hn.gaRatio, 5);
    EXPECT_DOUBLE_EQ(hn.biology.LateRepair, 0);
    EXPECT_FALSE(hn.biology.useLateRepair);
    EXPECT_TRUE(hn.biology.useTminus1);

    // Flags: any number but 0 is true, 0.5 included.
    EXPECT_TRUE(gAcuteTissues[1].biology.useK);
    EXPECT_FALSE(gAcuteTissues[1].biology.useTminus1);

    const VelquinClass& cord = gLateTissues[0];
    EXPECT_EQ(cord.name, "Spinal cord");
    EXPECT_DOUBLE_EQ(cord.abRatio, 2);
    EXPECT_DOUBLE_EQ(cord.biology.LateRepair, 0.25);
    EXPECT_TRUE(cord.biology.useLateRepair); // -1
    EXPECT_TRUE(cord.biology.useTminus1);
}

TEST_F(LoadBiologyTest, OldVersionsIgnoreFieldEighteenAndMissingSetsReadAsZero) {
    // Version 169.9 (read as 169), lines in any order, set 2 of 3 missing.
    program.CopyFixture("biology_v169.txt", "VelquinData/VelquinBiology.txt");
    ASSERT_TRUE(Load());
    ASSERT_EQ(gAcuteTissues.size(), 3u);
    EXPECT_EQ(gAcuteTissues[0].name, "First");
    EXPECT_EQ(gAcuteTissues[2].name, "Third");
    EXPECT_FALSE(gAcuteTissues[2].biology.useK); // "yes" is no number
    // Version 169 leaves the flag false in each set, whatever the line holds; the next test shows
    // that 170 reads it.
    for (const VelquinClass& set : gAcuteTissues) {
        EXPECT_FALSE(set.biology.useTminus1) << set.name;
    }
    // The missing set keeps its place as an entry of zeros, so set 3 stays at index 2 and does not
    // move up.
    const VelquinClass& missing = gAcuteTissues[1];
    EXPECT_EQ(missing.name, "0");
    EXPECT_DOUBLE_EQ(missing.abRatio, 0);
    EXPECT_DOUBLE_EQ(missing.biology.TDFdPower, 0);
    EXPECT_FALSE(missing.biology.useK);
    ASSERT_EQ(gLateTissues.size(), 1u);
    EXPECT_EQ(gLateTissues[0].name, "Rectum");
    EXPECT_FALSE(gLateTissues[0].biology.useTminus1);
}

TEST_F(LoadBiologyTest, VersionOneSeventyReadsFieldEighteen) {
    // Counting the key as field 1, the closing 1 is field 18. There is no numLate line, so that
    // count reads as 0 and the late list stays empty.
    program.Write("VelquinData/VelquinBiology.txt",
                  "VelquinBiology\nversion\t170\nnumAcute\t1\nacute1\tA\t10\t7\t13\t0.3\t3\t1.5\t"
                  "0.9\t21\t1\t1.538\t-0.169\t20\t5\t0\t0\t1\n");
    ASSERT_TRUE(Load());
    ASSERT_EQ(gAcuteTissues.size(), 1u);
    EXPECT_TRUE(gAcuteTissues[0].biology.useTminus1);
    EXPECT_EQ(gLateTissues.size(), 0u);
}

TEST_F(LoadBiologyTest, HeaderOnlyFileReadsNoSets) {
    // No numAcute line means a count of 0, which is a successful load of nothing and not a
    // failure.
    program.Write("VelquinData/VelquinBiology.txt", "VelquinBiology");
    EXPECT_TRUE(Load());
    EXPECT_TRUE(gBiologyLoaded);
    EXPECT_EQ(gAcuteTissues.size(), 0u);
    EXPECT_TRUE(gAcuteTissues.empty());
}

TEST_F(LoadBiologyTest, DamagedFileBeepsWarnsAndStillReadsTheTolerance) {
    program.CopyFixture("biology_damaged.txt", "VelquinData/VelquinBiology.txt");
    program.CopyFixture("tolerance_v190.txt", "VelquinData/VelquinTolerance.txt");
    EXPECT_FALSE(Load());
    // The damage is reported once, and the load then goes on to the tolerance file, although the
    // result stays false.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"The VelquinData file appears to be damaged."});
    EXPECT_FALSE(gBiologyLoaded);
    EXPECT_EQ(gAcuteTissues.size(), 0u);
    EXPECT_TRUE(gToleranceLoaded);
    EXPECT_EQ(gToleranceItems.size(), 2u);
}

TEST_F(LoadBiologyTest, MissingTissueFileAloneStillReadsTheTolerance) {
    program.CopyFixture("tolerance_v190.txt", "VelquinData/VelquinTolerance.txt");
    EXPECT_FALSE(Load());
    // Unlike a damaged file, an absent one gives no warning.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(gToleranceLoaded);
    EXPECT_EQ(gToleranceItems.size(), 2u);
}

TEST_F(LoadBiologyTest, MissingFoldersReadNothing) {
    // The table lies in the data folder only. Without a VelquinData folder on the program side the
    // load stops before it looks at any tolerance file.
    data.CopyFixture("tolerance_v190.txt", "VelquinData/VelquinTolerance.txt");
    EXPECT_FALSE(Load()); // the program folder has no VelquinData
    EXPECT_FALSE(gToleranceLoaded);
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_FALSE(LoadBiologyFromFolders(program.path() / "absent", data.path(), "none"));
    EXPECT_FALSE(LoadBiologyFromFolders({}, data.path(), "none"));
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadBiologyTest, StartEmptiesTheListsOfAFileThatIsGone) {
    program.CopyFixture("biology_v190.txt", "VelquinData/VelquinBiology.txt");
    ASSERT_TRUE(Load());
    // Set by hand, so that the check at the end proves the second load clears it.
    gToleranceLoaded = true;
    std::filesystem::remove(program.path() / "VelquinData/VelquinBiology.txt");
    EXPECT_FALSE(Load());
    EXPECT_EQ(gAcuteTissues.size(), 0u);
    EXPECT_EQ(gLateTissues.size(), 0u);
    // This flag stays true from the first load although both lists are now empty, so it does not
    // tell whether there are sets to use.
    EXPECT_TRUE(gBiologyLoaded);
    EXPECT_FALSE(gToleranceLoaded);
}

TEST_F(LoadBiologyTest, UnreadableTissueFileShowsTheIOMessageAndSkipsTheTolerance) {
    std::filesystem::create_directories(program.path() / "VelquinData/VelquinBiology.txt");
    // A good tolerance file is supplied to show that it is skipped once the tissue file fails with
    // an I/O error.
    program.CopyFixture("tolerance_v190.txt", "VelquinData/VelquinTolerance.txt");
    EXPECT_FALSE(Load());
    EXPECT_EQ(messages, std::vector<std::string>{
                            "VelquinBiology.txt an IO exception occurred in LoadBiology"});
    EXPECT_FALSE(gToleranceLoaded);
    EXPECT_TRUE(gToleranceItems.empty());
}

TEST_F(LoadBiologyTest, UnreadableToleranceFileFailsTheWholeLoadAndKeepsTheTable) {
    program.CopyFixture("biology_v190.txt", "VelquinData/VelquinBiology.txt");
    std::filesystem::create_directories(program.path() / "VelquinData/VelquinTolerance.txt");
    // A marker row shows whether the table is touched: the failure must come before the old rows
    // are cleared.
    gToleranceItems.resize(1);
    gToleranceItems[0].organ = "kept";
    EXPECT_FALSE(Load());
    // The text is the same as for an unreadable tissue file; both parts of the load report under
    // one message.
    EXPECT_EQ(messages, std::vector<std::string>{
                            "VelquinBiology.txt an IO exception occurred in LoadBiology"});
    EXPECT_EQ(gAcuteTissues.size(), 2u); // the tissue part had been read
    EXPECT_FALSE(gToleranceLoaded);
    ASSERT_EQ(gToleranceItems.size(), 1u);
    EXPECT_EQ(gToleranceItems[0].organ, "kept");
}

} // namespace
