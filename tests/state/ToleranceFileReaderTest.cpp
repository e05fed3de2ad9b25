/*
 * Fills the tolerance table from small text files and checks the rows that come out. The tests
 * that load a file place it below a temporary program or data folder, call LoadBiologyFromFolders
 * and then look at the globals gToleranceLoaded and gToleranceItems and at the recorded messages.
 * The globals outlive a load, so tests that must show a kept or replaced table put rows into it
 * first. Fixtures cover the file layouts by version; texts built in the test cover odd counts,
 * absent lines and odd field values. The name and folder rules for the file come last.
 */
#include "StateTestSupport.h"

#include "state/KeyedDataFile.h"
#include "state/LoadBiology.h"
#include "state/ToleranceFileReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

class ToleranceFileReaderTest : public StateTest {
protected:
    // Overriding SetUp replaces the base one, so it is called by name; without that call the
    // preparation of StateTest would be skipped. The ReadMe gives the program folder a VelquinData
    // folder even in tests that put no tolerance file there.
    void SetUp() override {
        StateTest::SetUp();
        program.Write("VelquinData/ReadMe.txt", "");
    }
    // Reads the fixture as the program's tolerance file, by the default name.
    bool LoadFixture(const std::string& fixture) {
        // The fixture is renamed on copy, so all layouts are read under the same file name and
        // differ in content only.
        program.CopyFixture(fixture, "VelquinData/VelquinTolerance.txt");
        LoadBiologyFromFolders(program.path(), data.path(), "");
        // The result is the global flag, not a return value of the loader. Tests assert it before
        // they index gToleranceItems, which may hold no rows after a failed load.
        return gToleranceLoaded;
    }

    // Two separate roots let a test tell from which folder a file was read. LoadFixture fills the
    // first and merely passes the second along.
    TempFolder program;
    TempFolder data;
};

TEST_F(ToleranceFileReaderTest, CurrentLayoutReadsEveryFieldAndTheComments) {
    ASSERT_TRUE(LoadFixture("tolerance_v190.txt"));
    // Asserted rather than expected: with fewer than two rows the references below would point
    // outside the vector.
    ASSERT_EQ(gToleranceItems.size(), 2u); // item3 lies beyond numItems
    const ToleranceClass& lung = gToleranceItems[0];
    EXPECT_EQ(lung.organ, "Lung");
    EXPECT_DOUBLE_EQ(lung.abRatio, 3);
    EXPECT_DOUBLE_EQ(lung.alpha[0], 0.1307);
    EXPECT_DOUBLE_EQ(lung.alpha[1], 0.12);
    EXPECT_DOUBLE_EQ(lung.alpha[2], 0.11);
    // Gy in the file, cGy in the table: 17.5 Gy = 1750 cGy.
    EXPECT_DOUBLE_EQ(lung.TD5_5[0], 4500);
    EXPECT_DOUBLE_EQ(lung.TD5_5[1], 3000);
    EXPECT_DOUBLE_EQ(lung.TD5_5[2], 1750);
    EXPECT_DOUBLE_EQ(lung.TD50_5[0], 6500);
    EXPECT_DOUBLE_EQ(lung.TD50_5[1], 4000);
    EXPECT_DOUBLE_EQ(lung.TD50_5[2], 2450);
    EXPECT_DOUBLE_EQ(lung.LateRepair, 0.5);
    EXPECT_TRUE(lung.useLateRepair);
    EXPECT_DOUBLE_EQ(lung.DT, 6);
    EXPECT_DOUBLE_EQ(lung.DTk, 1);
    EXPECT_DOUBLE_EQ(lung.unused1, 0.1);
    EXPECT_DOUBLE_EQ(lung.unused2, 0.2);
    EXPECT_DOUBLE_EQ(lung.unused3, 0.3);
    EXPECT_DOUBLE_EQ(lung.unused4, 0.4);
    EXPECT_EQ(lung.endpoint, "Pneumonitis");
    // "0" and an empty column give the default label of the slot.
    EXPECT_EQ(lung.TD5_comment, (std::array<std::string, 4>{"1/3 lung", "2/3 lung", "Whole", ""}));
    EXPECT_EQ(lung.TD50_comment, (std::array<std::string, 4>{"1/3", "2/3 L", "Whole L", ""}));
    // These have no value to show for this row: the text stays empty and the numbers stay zero.
    // Doses use three of the four slots, so slot 3 is zero as well.
    EXPECT_EQ(lung.volume, "");
    EXPECT_EQ(lung.index, 0);
    EXPECT_DOUBLE_EQ(lung.TD5_5[3], 0);

    const ToleranceClass& cord = gToleranceItems[1];
    // The comma belongs to the text. Columns are parted by tabs, as in the rows built further
    // down, so it must not split the endpoint in two.
    EXPECT_EQ(cord.endpoint, "Myelitis, necrosis");
    EXPECT_FALSE(cord.useLateRepair);
    EXPECT_EQ(cord.TD5_comment, (std::array<std::string, 4>{"1/3", "2/3", "Whole", ""}));
}

TEST_F(ToleranceFileReaderTest, VersionOneFortyTwoHasOneAlphaAndCommentsFromColumnFive) {
    ASSERT_TRUE(LoadFixture("tolerance_v142.txt")); // version 142.9 counts as 142
    ASSERT_EQ(gToleranceItems.size(), 1u);
    const ToleranceClass& heart = gToleranceItems[0];
    // The single alpha is copied to the three slots in use, and the fourth stays 0. The version
    // 190 row above has three separate values there.
    EXPECT_EQ(heart.alpha, (std::array<double, 4>{0.15, 0.15, 0.15, 0}));
    EXPECT_DOUBLE_EQ(heart.TD5_5[0], 6000);
    EXPECT_DOUBLE_EQ(heart.TD50_5[2], 5000);
    EXPECT_DOUBLE_EQ(heart.LateRepair, 0.25);
    EXPECT_TRUE(heart.useLateRepair); // -1
    EXPECT_DOUBLE_EQ(heart.DT, 5.5);
    EXPECT_DOUBLE_EQ(heart.DTk, 0.9);
    EXPECT_DOUBLE_EQ(heart.unused1, 1);
    EXPECT_DOUBLE_EQ(heart.unused4, 4);
    EXPECT_EQ(heart.endpoint, "Pericarditis");
    EXPECT_EQ(heart.TD5_comment[0], "one third");
    EXPECT_EQ(heart.TD5_comment[2], "whole heart");
    EXPECT_EQ(heart.TD50_comment[1], "T2");
}

TEST_F(ToleranceFileReaderTest, VersionOneFortyOneGetsTheDefaultsOfTheOlderLayout) {
    ASSERT_TRUE(LoadFixture("tolerance_v141.txt"));
    ASSERT_EQ(gToleranceItems.size(), 1u);
    const ToleranceClass& liver = gToleranceItems[0];
    // Late repair comes out as 0.3 and switched on here, while the layout without a version gives
    // 0 and off in the next test. The two older layouts must therefore not be treated as one.
    EXPECT_DOUBLE_EQ(liver.LateRepair, 0.3);
    EXPECT_TRUE(liver.useLateRepair);
    EXPECT_EQ(liver.endpoint, "Liver failure");
    EXPECT_DOUBLE_EQ(liver.DT, 5); // 2 x alpha/beta 2.5
    EXPECT_DOUBLE_EQ(liver.DTk, 1);
    EXPECT_DOUBLE_EQ(liver.unused1, 1);
    EXPECT_DOUBLE_EQ(liver.unused2, 0);
}

TEST_F(ToleranceFileReaderTest, FileWithoutVersionUsesTheElevenFieldLayout) {
    ASSERT_TRUE(LoadFixture("tolerance_v140.txt")); // item lines out of order
    ASSERT_EQ(gToleranceItems.size(), 2u);
    // A row's place comes from the number in its item key, not from the order of the lines: item1
    // goes to index 0 and item2 to index 1.
    const ToleranceClass& brain = gToleranceItems[0];
    EXPECT_EQ(brain.organ, "Brain");
    EXPECT_EQ(brain.endpoint, "Necrosis");
    EXPECT_DOUBLE_EQ(brain.DT, 4); // 2 x 2
    EXPECT_DOUBLE_EQ(brain.DTk, 1);
    EXPECT_DOUBLE_EQ(brain.unused1, 1);
    EXPECT_DOUBLE_EQ(brain.LateRepair, 0);
    EXPECT_FALSE(brain.useLateRepair);
    EXPECT_EQ(brain.alpha, (std::array<double, 4>{0.1, 0.1, 0.1, 0}));
    EXPECT_EQ(brain.TD5_comment[0], "A");
    EXPECT_EQ(brain.TD50_comment[2], "F");
    const ToleranceClass& kidney = gToleranceItems[1];
    EXPECT_EQ(kidney.organ, "Kidney");
    EXPECT_DOUBLE_EQ(kidney.TD5_5[2], 2300);
    EXPECT_DOUBLE_EQ(kidney.TD50_5[0], 0);
    // By the rule of twice alpha/beta, a DT of 5 belongs to a ratio of 2.5.
    EXPECT_DOUBLE_EQ(kidney.DT, 5);
}

TEST_F(ToleranceFileReaderTest, DamagedHeaderKeepsTheTable) {
    // Three rows are put in beforehand so that an untouched table can be told from a cleared one.
    // The damaged header has to be noticed before the table is resized or emptied.
    gToleranceItems.resize(3);
    EXPECT_FALSE(LoadFixture("tolerance_damaged.txt"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages,
              std::vector<std::string>{"The VelquinTolerance file appears to be damaged."});
    EXPECT_EQ(gToleranceItems.size(), 3u);
}

TEST_F(ToleranceFileReaderTest, RowsWithoutLinesReadAsZeroWithDefaultLabels) {
    // The count 3.9 is cut to 3 rows, not rounded to 4. The line of item3 stands before item1 and
    // item2 has no line at all, so the row at index 1 has nothing to read.
    program.Write("VelquinData/VelquinTolerance.txt",
                  "VelquinTolerance\nversion\t190\nnumItems\t3.9\nitem3\tC\nitem1\tA\n");
    LoadBiologyFromFolders(program.path(), data.path(), "none");
    ASSERT_TRUE(gToleranceLoaded);
    ASSERT_EQ(gToleranceItems.size(), 3u);
    const ToleranceClass& row = gToleranceItems[1];
    // An absent text reads as "0", just as an absent number reads as 0. The labels go one step
    // further: "0" is replaced by the default of the slot, which gives "1/3", "2/3" and "Whole"
    // below.
    EXPECT_EQ(row.organ, "0");
    EXPECT_EQ(row.endpoint, "0");
    EXPECT_DOUBLE_EQ(row.abRatio, 0);
    EXPECT_DOUBLE_EQ(row.TD50_5[1], 0);
    EXPECT_FALSE(row.useLateRepair);
    EXPECT_EQ(row.TD50_comment, (std::array<std::string, 4>{"1/3", "2/3", "Whole", ""}));
}

TEST_F(ToleranceFileReaderTest, NoOrNegativeCountGivesAnEmptyLoadedTable) {
    // No count line, zero, a negative count and a word all mean no rows. The header itself is in
    // order, so the load still succeeds, unlike the one with the damaged header.
    for (const char* count : {"", "numItems\t0\n", "numItems\t-1\n", "numItems\tmany\n"}) {
        // Both globals are set to the opposite of the expected result in each round; otherwise a
        // load that did nothing would pass on what the round before had left.
        gToleranceItems.resize(2);
        gToleranceLoaded = false;
        program.Write("VelquinData/VelquinTolerance.txt",
                      std::string("VelquinTolerance\nversion\t190\n") + count);
        LoadBiologyFromFolders(program.path(), data.path(), "none");
        EXPECT_TRUE(gToleranceLoaded) << count;
        EXPECT_TRUE(gToleranceItems.empty()) << count;
    }
}

TEST_F(ToleranceFileReaderTest, HugeCountIsCappedAndReadsQuickly) {
    // A count no table needs, over a file of many lines: the reader stops at the cap.
    std::string text = "VelquinTolerance\nversion\t190\nnumItems\t1e9\nitem1\tA\n";
    // A reader that searched the whole text again for each row would need rows times lines steps;
    // this many lines makes that cost felt.
    for (int i = 0; i < 50000; ++i) {
        text += "// filler line\n";
    }
    program.Write("VelquinData/VelquinTolerance.txt", text);
    LoadBiologyFromFolders(program.path(), data.path(), "none");
    EXPECT_TRUE(gToleranceLoaded);
    ASSERT_EQ(gToleranceItems.size(), static_cast<size_t>(kMaxKeyedItems));
    EXPECT_EQ(gToleranceItems[0].organ, "A");
    // The last row within the cap has no line of its own and still exists, filled like other rows
    // without lines.
    EXPECT_EQ(gToleranceItems.back().organ, "0");
}

TEST_F(ToleranceFileReaderTest, RowsWrittenByTheTableWriterReadBack) {
    ToleranceClass row;
    row.organ = "Esophagus";
    row.endpoint = "Clinical stricture, perforation";
    row.abRatio = 3;
    row.alpha = {0.0762, 0.0762, 0.0762, 0};
    // Doses are held in cGy. As the reader multiplies by 100, the writer has to divide: 6000 goes
    // into the file as 60 and comes back as 6000.
    row.TD5_5 = {6000, 5800, 5500, 0};
    row.TD50_5 = {7200, 7000, 6800, 0};
    row.LateRepair = 0.5;
    row.useLateRepair = true;
    row.DT = 6;
    row.DTk = 1.25;
    row.unused1 = 1;
    row.TD5_comment = {"a third", "two thirds", "all", ""};
    row.TD50_comment = {"1/3", "2/3", "Whole", ""};
    std::ostringstream file;
    // The header lines end in carriage return and line feed. The reader must drop the carriage
    // return, or the first line would not match and the count would carry a stray character.
    file << "VelquinTolerance\r\nversion\t190\r\nnumItems\t1\r\n";
    // The row number 1 agrees with numItems and comes back at index 0. Values and labels are
    // written by two calls into the same stream, and both are needed for the full row.
    row.Write(file, 1);
    row.WriteComments(file, 1);
    program.Write("VelquinData/VelquinTolerance.txt", file.str());

    LoadBiologyFromFolders(program.path(), data.path(), "none");
    ASSERT_EQ(gToleranceItems.size(), 1u);
    const ToleranceClass& back = gToleranceItems[0];
    EXPECT_EQ(back.organ, row.organ);
    EXPECT_EQ(back.endpoint, row.endpoint);
    EXPECT_DOUBLE_EQ(back.abRatio, 3);
    EXPECT_EQ(back.alpha, row.alpha);
    EXPECT_EQ(back.TD5_5, row.TD5_5);
    EXPECT_EQ(back.TD50_5, row.TD50_5);
    EXPECT_DOUBLE_EQ(back.LateRepair, 0.5);
    EXPECT_TRUE(back.useLateRepair);
    EXPECT_DOUBLE_EQ(back.DT, 6);
    EXPECT_DOUBLE_EQ(back.DTk, 1.25);
    EXPECT_DOUBLE_EQ(back.unused1, 1);
    EXPECT_EQ(back.TD5_comment, row.TD5_comment);
    EXPECT_EQ(back.TD50_comment, row.TD50_comment);
}

TEST_F(ToleranceFileReaderTest, UseLateRepairIsTrueForAnyNumberButZero) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true},    {"2", true}, {"-1", true},  {"0", false},
        {"0.0", false}, {"", false}, {"yes", false}};
    for (const auto& [field, expected] : cases) {
        // The columns after the organ are alpha/beta, one alpha, six doses, late repair and then
        // the field under test. An empty field leaves two tabs in a row and must still count as a
        // column; if it were skipped, the 6 of DT would be taken for the flag and give true.
        program.Write("VelquinData/VelquinTolerance.txt",
                      "VelquinTolerance\nversion\t142\nnumItems\t1\nitem1\tA\t3\t0.1\t1\t1\t1\t1\t1"
                      "\t1\t0\t" +
                          field + "\t6\t1\t0\t0\t0\t0\tE\n");
        LoadBiologyFromFolders(program.path(), data.path(), "none");
        ASSERT_EQ(gToleranceItems.size(), 1u);
        // The quotes make the empty case visible in a failure message.
        EXPECT_EQ(gToleranceItems[0].useLateRepair, expected) << '"' << field << '"';
    }
}

TEST_F(ToleranceFileReaderTest, FileNameComesFromThePreferenceAsAPlainName) {
    EXPECT_EQ(ToleranceFileName(""), "VelquinTolerance.txt");
    EXPECT_EQ(ToleranceFileName("none"), "VelquinTolerance.txt");
    EXPECT_EQ(ToleranceFileName("NONE"), "VelquinTolerance.txt");
    EXPECT_EQ(ToleranceFileName("Clinic tolerances.txt"), "Clinic tolerances.txt");
    // Separators of both kinds, the two dot names and a name with a zero byte are turned down. The
    // last one is built with its length, 3, since a plain literal would end at the zero byte and
    // leave just "a".
    for (const std::string& bad :
         std::vector<std::string>{"../VelquinTolerance.txt", "/etc/passwd", "sub\\x.txt", "..", ".",
                                  std::string("a\0b", 3)}) {
        EXPECT_EQ(ToleranceFileName(bad), "") << bad;
    }
}

TEST_F(ToleranceFileReaderTest, PathInThePreferenceIsRefusedSilently) {
    data.CopyFixture("tolerance_v190.txt", "outside.txt");
    // Both the target file and the VelquinData folder exist, so the path would lead to a readable
    // file if it were followed. An unloaded table therefore shows that the name was refused, not
    // that the file was missing.
    std::filesystem::create_directories(data.path() / "VelquinData");
    LoadBiologyFromFolders(program.path(), data.path(), "../outside.txt");
    EXPECT_FALSE(gToleranceLoaded);
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ToleranceFileReaderTest, NamedFileIsReadFromTheDataFolderBeforeTheProgramFolder) {
    program.CopyFixture("tolerance_v142.txt", "VelquinData/Mine.txt");
    LoadBiologyFromFolders(program.path(), data.path(), "Mine.txt");
    // The file exists in the program folder alone at this point, so this is the fallback. The two
    // fixtures differ in row count and organ, which tells the sources apart.
    ASSERT_EQ(gToleranceItems.size(), 1u);
    EXPECT_EQ(gToleranceItems[0].organ, "Heart");

    data.CopyFixture("tolerance_v190.txt", "VelquinData/Mine.txt");
    LoadBiologyFromFolders(program.path(), data.path(), "Mine.txt");
    // Now both folders hold the name and the data folder wins. The second load replaces the Heart
    // row instead of adding to it: 2 rows, not 3.
    ASSERT_EQ(gToleranceItems.size(), 2u);
    EXPECT_EQ(gToleranceItems[0].organ, "Lung");
}

TEST_F(ToleranceFileReaderTest, MissingNamedFileLeavesTheTableEmptyWithoutAMessage) {
    // A good file with the default name is present, so an empty table proves that a missing named
    // file is not replaced by the default one.
    program.CopyFixture("tolerance_v190.txt", "VelquinData/VelquinTolerance.txt");
    LoadBiologyFromFolders(program.path(), data.path(), "Absent.txt");
    EXPECT_FALSE(gToleranceLoaded);
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_TRUE(messages.empty());
}

} // namespace
