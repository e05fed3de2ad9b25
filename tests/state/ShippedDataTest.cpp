/*
 * Loads the data files from the source tree, and the copies beside the built program, through the
 * program's own loaders and checks the result. The loaders fill global lists such as
 * gToleranceItems and gPresets, so every test loads first and then reads those lists, while the
 * fixture resets the globals and collects messages; an empty message list means a load raised no
 * alert. The tolerance table is also turned back into text and compared with its file, and an
 * older form of it is compared entry by entry.
 */
#include "StateTestSupport.h"

#include "engine/CourseRules.h"
#include "engine/ToleranceEstimate.h"
#include "settings/PrefsClass.h"
#include "state/LoadAltPresets.h"
#include "state/LoadBiology.h"
#include "state/ToleranceFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using ShippedDataTest = StateTest;

// Finds an entry by its exact organ name. The reference points into gToleranceItems, so it holds
// only until the next load, and the organ must be in the loaded table.
const ToleranceClass& Row(const std::string& organ) {
    const auto it = std::find_if(gToleranceItems.begin(), gToleranceItems.end(),
                                 [&](const ToleranceClass& row) { return row.organ == organ; });
    EXPECT_NE(it, gToleranceItems.end()) << organ;
    return *it;
}

TEST_F(ShippedDataTest, RepositoryFilesLoadCleanly) {
    const std::filesystem::path data = VELQUIN_SOURCE_DATA_DIR;
    ASSERT_TRUE(LoadBiologyFromFolders(data, data, "none"));
    ASSERT_TRUE(LoadAltPresetsFromFolder(data));
    EXPECT_TRUE(messages.empty());

    // These counts are exact: adding or removing an entry in a data file means changing them here.
    // The 26 tolerance entries are also counted in two tests further down.
    EXPECT_EQ(gAcuteTissues.size(), 11u);
    EXPECT_EQ(gLateTissues.size(), 8u);
    EXPECT_EQ(gToleranceItems.size(), 26u);
    EXPECT_EQ(gPresets.size(), 24u);

    // The index follows the order of the loaded list; the name check shows that the values below
    // belong to the expected set.
    const VelquinClass& hn = gAcuteTissues[1];
    EXPECT_EQ(hn.name, "Head and neck SCC");
    EXPECT_DOUBLE_EQ(hn.abRatio, 10);
    EXPECT_DOUBLE_EQ(hn.biology.k, 0.9);
    EXPECT_DOUBLE_EQ(hn.biology.Tk, 21);
    EXPECT_DOUBLE_EQ(hn.DT, 20); // 2 x alpha/beta
    EXPECT_DOUBLE_EQ(gLateTissues[0].abRatio, 3);
    for (const auto* list : {&gAcuteTissues, &gLateTissues}) {
        for (const VelquinClass& set : *list) {
            // Every set's ratio lies in its own bounds, above 0, and TDF uses the usual powers.
            EXPECT_GT(set.abRatioMin, 0) << set.name;
            EXPECT_LE(set.abRatioMin, set.abRatio) << set.name;
            EXPECT_LE(set.abRatio, set.abRatioMax) << set.name;
            EXPECT_DOUBLE_EQ(set.biology.TDFdPower, 1.538) << set.name;
            EXPECT_DOUBLE_EQ(set.biology.TDFTNPower, -0.169) << set.name;
            EXPECT_NE(set.name, "0");
            // The plan window installs a set only when every value of it may be.
            EXPECT_EQ(TissueSetFault(set), "") << set.name;
        }
    }

    const ToleranceClass& lung = Row("Lung");
    // Doses are held in cGy. The expected alpha below is the hand result 0.13069 taken to four
    // decimals, 0.1307.
    EXPECT_DOUBLE_EQ(lung.TD5_5[2], 1750); // 17.5 Gy
    EXPECT_DOUBLE_EQ(lung.TD50_5[2], 2450);
    // alpha = ln(ln 0.05 / ln 0.5) / ((24.5 - 17.5)(1 + 1.8/3)) = 1.46372 / 11.2 = 0.13069
    EXPECT_DOUBLE_EQ(lung.alpha[2], 0.1307);
    EXPECT_DOUBLE_EQ(lung.DT, 6);
    EXPECT_EQ(lung.TD5_comment[2], "Whole");
    const ToleranceClass& cord = Row("Spinal cord");
    EXPECT_DOUBLE_EQ(cord.abRatio, 2);
    EXPECT_DOUBLE_EQ(cord.TD5_5[0], 5000);
    EXPECT_EQ(cord.TD5_comment[0], "5 cm");
    EXPECT_EQ(cord.TD50_comment[2], "no data");
    for (const ToleranceClass& row : gToleranceItems) {
        for (size_t v = 0; v < 3; ++v) {
            EXPECT_GT(row.alpha[v], 0) << row.organ;
            // A TD50 of 0 is exempt: TD5 is then compared with itself and passes. Otherwise TD5
            // may not exceed TD50, as with the whole lung, 1750 against 2450.
            EXPECT_LE(row.TD5_5[v], row.TD50_5[v] == 0 ? row.TD5_5[v] : row.TD50_5[v]) << row.organ;
        }
    }

    const auto i125 = std::find_if(gPresets.begin(), gPresets.end(), [](const PresetClass& p) {
        return p.menuName == "Perm I-125 145 Gy";
    });
    ASSERT_NE(i125, gPresets.end());
    EXPECT_EQ(i125->modality, "Perm");
    EXPECT_EQ(i125->isotope, 125);
    // A permanent implant gives its total over complete decay, so the starting rate is the total
    // times ln 2 over the half-life; 1425.6 h is 59.4 days.
    EXPECT_EQ(i125->totalDose, 14500);
    // 14500 cGy x ln 2 / 1425.6 h = 7.0502 cGy/h
    EXPECT_DOUBLE_EQ(i125->doseRate, 7.05);
    const auto sclc =
        std::find_if(gPresets.begin(), gPresets.end(), [](const PresetClass& p) { return p.BID; });
    ASSERT_NE(sclc, gPresets.end());
    EXPECT_EQ(sclc->totalDose, sclc->numFractions * sclc->dosePerFrac); // 30 x 150
    for (const PresetClass& preset : gPresets) {
        // The list is closed: a preset with another modality fails until that modality is added
        // here.
        const std::vector<std::string> known = {"EBRT", "SRS", "HDR", "LDR", "Perm"};
        EXPECT_NE(std::find(known.begin(), known.end(), preset.modality), known.end())
            << preset.menuName;
        EXPECT_GT(preset.numFractions, 0) << preset.menuName;
        EXPECT_GT(preset.RBE, 0) << preset.menuName;
    }
}

// Binary mode keeps the line ends as stored, which the byte comparisons need. A file that cannot
// be opened gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Line feeds are dropped, and a final one adds no empty line, so equal lines do not prove equal
// files; the whole texts are compared as well.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ShippedDataTest, SavingTheShippedToleranceTableWritesTheShippedFile) {
    const std::filesystem::path data = VELQUIN_SOURCE_DATA_DIR;
    const std::string shipped = FileBytes(data / "VelquinData" / "VelquinTolerance.txt");
    ASSERT_FALSE(shipped.empty());
    ASSERT_TRUE(LoadBiologyFromFolders(data, data, "none"));
    ASSERT_EQ(gToleranceItems.size(), 26u);

    // Numbers keep the shipped form (.1830, 50.000, 1.0000 and 1.000 in the comment line),
    // and so do the opening lines, the line feeds and the comment line of every entry.
    const std::string saved = ToleranceFileText(gToleranceItems, 190);
    EXPECT_EQ(saved, shipped);
    const std::vector<std::string> savedLines = SplitLines(saved);
    const std::vector<std::string> shippedLines = SplitLines(shipped);
    ASSERT_EQ(savedLines.size(), shippedLines.size());
    // Repeats the comparison line by line so that a failure names the line that differs. The size
    // check above keeps the index in range.
    for (std::size_t i = 0; i < shippedLines.size(); ++i) {
        EXPECT_EQ(savedLines[i], shippedLines[i]) << "line " << i + 1;
    }

    // Save, read back, save again: the same bytes.
    const std::vector<ToleranceClass> back =
        ParseToleranceLines(std::vector<std::string>(savedLines.begin() + 1, savedLines.end()));
    // The parser was given the lines after the first, and the writer puts the opening line back,
    // so this comparison covers that line too.
    EXPECT_EQ(ToleranceFileText(back, 190), shipped);

    // An edited alpha/beta changes that entry's item line only.
    std::vector<ToleranceClass> edited = back;
    // Index 2 is the third entry, written as item3 because the items in the file count from 1.
    edited[2].abRatio = 3.5;
    const std::vector<std::string> editedLines = SplitLines(ToleranceFileText(edited, 190));
    ASSERT_EQ(editedLines.size(), shippedLines.size());
    for (std::size_t i = 0; i < shippedLines.size(); ++i) {
        // Position 0 makes this a test for how the line starts, and the tab keeps a longer number
        // such as item30 from matching.
        const bool itemThree = shippedLines[i].rfind("item3\t", 0) == 0;
        // Works both ways: the item3 line must differ and every other line must be unchanged.
        EXPECT_EQ(editedLines[i] == shippedLines[i], !itemThree) << editedLines[i];
        if (itemThree) {
            EXPECT_NE(editedLines[i].find("\t3.50\t"), std::string::npos);
        }
    }
}

TEST_F(ShippedDataTest, FilesBesideTheBuiltProgramLoadThroughTheProgramFolders) {
    // The build copies data/ beside the executables; the test program's folder is one of them.
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) /
                                        "VelquinData/VelquinBiology.txt"));
    // No folder is passed here, unlike in the tests above, so the search for the program's folders
    // is tested as well.
    EXPECT_TRUE(LoadBiology(gPrefs.toleranceFile));
    EXPECT_TRUE(gToleranceLoaded);
    EXPECT_TRUE(LoadAltPresets());
    EXPECT_FALSE(gAcuteTissues.empty());
    EXPECT_FALSE(gPresets.empty());
    EXPECT_TRUE(messages.empty());
}

} // namespace

namespace {

// A data folder that an earlier program filled holds the tolerance table in its earlier number
// form (0.1830 where .1830 is written now). It stays as it is, the user's copy: it reads as the
// same table, figure for figure and text for text.
TEST_F(ShippedDataTest, TheEarlierShippedToleranceTableReadsAsTheShippedOne) {
    const std::filesystem::path earlier =
        std::filesystem::path(VELQUIN_TEST_DATA_DIR) / "EarlierShipped";
    // The two files must differ in their bytes, or the comparison below would prove nothing about
    // the earlier number form.
    ASSERT_NE(FileBytes(earlier / "VelquinTolerance.txt"),
              FileBytes(std::filesystem::path(VELQUIN_SOURCE_DATA_DIR) / "VelquinData" /
                        "VelquinTolerance.txt"));
    ASSERT_EQ(ReadToleranceFile({earlier}, "VelquinTolerance.txt"), ToleranceReadStatus::Loaded);
    // This has to be a copy: the second read refills gToleranceItems, and a reference would
    // compare the new table with itself.
    const std::vector<ToleranceClass> old = gToleranceItems;
    ASSERT_EQ(ReadToleranceFile({std::filesystem::path(VELQUIN_SOURCE_DATA_DIR) / "VelquinData"},
                                "VelquinTolerance.txt"),
              ToleranceReadStatus::Loaded);
    const std::vector<ToleranceClass>& shipped = gToleranceItems;
    ASSERT_EQ(old.size(), 26u);
    ASSERT_EQ(old.size(), shipped.size());
    for (std::size_t i = 0; i < old.size(); ++i) {
        const ToleranceClass& a = old[i];
        const ToleranceClass& b = shipped[i];
        EXPECT_EQ(a.organ, b.organ);
        EXPECT_EQ(a.endpoint, b.endpoint) << a.organ;
        // Exact equality is meant here, with no tolerance for rounding: .1830 and 0.1830 are the
        // same number and must read as the same value.
        EXPECT_EQ(a.TD5_5, b.TD5_5) << a.organ;
        EXPECT_EQ(a.TD50_5, b.TD50_5) << a.organ;
        EXPECT_EQ(a.alpha, b.alpha) << a.organ;
        EXPECT_EQ(a.TD5_comment, b.TD5_comment) << a.organ;
        EXPECT_EQ(a.TD50_comment, b.TD50_comment) << a.organ;
        EXPECT_EQ(a.abRatio, b.abRatio) << a.organ;
        EXPECT_EQ(a.LateRepair, b.LateRepair) << a.organ;
        EXPECT_EQ(a.DT, b.DT) << a.organ;
        EXPECT_EQ(a.DTk, b.DTk) << a.organ;
    }
    // Written out again, the earlier table takes the present number form, so both texts must agree
    // although the files differ.
    EXPECT_EQ(ToleranceFileText(old, 190), ToleranceFileText(shipped, 190));
    EXPECT_TRUE(messages.empty());
}

} // namespace
