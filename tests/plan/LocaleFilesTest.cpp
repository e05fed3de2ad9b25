// Files on a clinic's own desktop: what the program writes under one locale reads back the same
// under another. Each file is written with the C library under "C.UTF-8" and under the locale of
// the run (de_DE.UTF-8 or fr_FR.UTF-8 in the locale runs of make test); the two files must be the
// same bytes, and each must read back under the other locale as the values it was written from.
#include "PlanWindowFixture.h"

#include "plan/BEDTableExport.h"
#include "settings/PersonsListClass.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SecretStore.h"
#include "state/GraphFiles.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "state/ToleranceClass.h"
#include "state/ToleranceFileReader.h"
#include "storage/PlanFiles.h"
#include "support/Alerts.h"
#include "support/MemorySecrets.h"
#include "support/TestLocale.h"

#include <QFile>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opened in binary so that no line ending is translated and the comparison is of the bytes on
// disk. A file that can't be opened gives an empty string, not an error, so callers check for
// emptiness themselves.
std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One kind of file: write puts the values into the file at path, read takes them back from it
// and says what it found, in a form that tells every value apart.
struct FileKind {
    // Also the stem of the two file names: "plan" gives "plan-C" and "plan-run" in the test's
    // folder, and some tests open the "-run" file again by that name.
    const char* name;
    // Runs before each of the two writes, so it must put back every value that an intervening read
    // may have replaced. It is empty where the values sit in locals that nothing changes.
    std::function<void()> set;
    std::function<void(const std::filesystem::path&)> write;
    std::function<std::string(const std::filesystem::path&)> read;
};

class LocaleFiles : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        alerts_.Install();
        SetSecretStore(std::make_shared<MemorySecrets>());
        // Lies inside the temporary home, which exists only once the base SetUp has run.
        folder_ = std::filesystem::path(home_->path().toStdString()) / "files";
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        SetSecretStore(nullptr);
        alerts_.Remove();
        PlanWindowTest::TearDown();
    }

    // Writes under one locale, reads under the other, both ways round.
    void ExpectTheSameUnderEveryLocale(const FileKind& kind) {
        SCOPED_TRACE(kind.name);
        const std::string run = testlocale::RunLocale();
        const std::filesystem::path underC = folder_ / (std::string(kind.name) + "-C");
        const std::filesystem::path underRun = folder_ / (std::string(kind.name) + "-run");
        // Taken from the first read, so the comparisons below show that the reads agree, not that
        // the values are right. Tests that need the actual figures check them after this call.
        std::string expected;
        kind.set();
        testlocale::UnderCLibraryLocale("C.UTF-8", [&] {
            kind.write(underC);
            expected = kind.read(underC);
        });
        // The read above may have replaced the program-wide state. Setting it again makes the
        // second file come from the original values, not from ones that have already been through
        // a file.
        kind.set();
        testlocale::UnderCLibraryLocale(run.c_str(), [&] { kind.write(underRun); });
        // Two empty files would pass as equal, so this is ruled out first. A failure here leaves
        // only this helper; the calling test carries on.
        ASSERT_FALSE(Bytes(underC).empty());
        EXPECT_EQ(Bytes(underRun), Bytes(underC));
        testlocale::UnderCLibraryLocale(run.c_str(),
                                        [&] { EXPECT_EQ(kind.read(underC), expected); });
        // This read comes last, so any global state it fills holds the values of the file written
        // under the run's locale. The plan and preferences tests look at that state afterwards.
        testlocale::UnderCLibraryLocale("C.UTF-8",
                                        [&] { EXPECT_EQ(kind.read(underRun), expected); });
        EXPECT_TRUE(alerts_.messages.empty()) << ::testing::PrintToString(alerts_.messages);
    }

    std::filesystem::path folder_;
    gui::Alerts alerts_{gui::Alerts::Later{}};
};

// Every digit of a double, so that a value read as 180 instead of 180.5 shows.
std::string Exact(double value) {
    // Seventeen significant digits tell any two doubles apart: 180.5 stays "180.5", while 1.1
    // becomes "1.1000000000000001". The classic locale keeps the point and adds no grouping,
    // whichever locale the caller runs under.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(17);
    text << value;
    return text.str();
}

// A course of 30 x 180.5 cGy at RBE 1.1, a 0.35 Gy k, with an alpha/beta of 2.5 and a dose
// rate of 52.75 cGy/hr: values whose decimals a locale-following reader would drop.
void SetFractionalPlan() {
    // Starting from the defaults makes the fields not set here the same for both writes, which the
    // byte comparison relies on.
    InitGlobals();
    RegimenClass& c = gPlan.courses[0];
    c.include = true;
    c.numFractions = 30;
    c.RxFrac = 180.5;
    c.totalDose = 5415;
    c.RBE = 1.1;
    c.biology.k = 0.35;
    c.doseRate = 52.75;
    // The start date is not among the values PlanValues lists, so only the byte comparison of the
    // two files covers it.
    c.startDate = MakeDate(2026, 12, 17);
    gTissue.acute.abRatio = 2.5;
    gTissue.late.abRatio = 3.25;
}

// Reads the globals, not a file, so it describes whatever plan was set or loaded last. The order
// of the figures is the one the literal in the plan test expects.
std::string PlanValues() {
    const RegimenClass& c = gPlan.courses[0];
    return Exact(c.RxFrac) + " " + Exact(c.totalDose) + " " + Exact(c.RBE) + " " +
           Exact(c.biology.k) + " " + Exact(c.doseRate) + " " + Exact(gTissue.acute.abRatio) + " " +
           Exact(gTissue.late.abRatio);
}

TEST_F(LocaleFiles, APlanReadsBackTheSameUnderEveryLocale) {
    ExpectTheSameUnderEveryLocale(
        {"plan", SetFractionalPlan,
         [](const std::filesystem::path& path) {
             ASSERT_TRUE(WritePlanDocumentFile(QString::fromStdString(path.string())));
         },
         [](const std::filesystem::path& path) {
             // Clears the plan that was just written, so that a figure the reader misses shows up
             // as a default instead of the old value.
             InitGlobals();
             // A fatal assertion returns without a value and won't compile in a lambda that
             // returns a string, so the readers use EXPECT where the writers can use ASSERT.
             EXPECT_EQ(ReadPlanDocumentFile(QString::fromStdString(path.string())),
                       DocumentReadResult::kRead);
             return PlanValues();
         }});
    // The plan now in memory was read from the run's file. 1.1 and 0.35 have no exact binary form,
    // hence their long tails; the other values are exact.
    EXPECT_EQ(PlanValues(), "180.5 5415 1.1000000000000001 0.34999999999999998 52.75 2.5 3.25");
}

TEST_F(LocaleFiles, PreferencesReadBackTheSameUnderEveryLocale) {
    const std::optional<std::filesystem::path> folder = GetPreferencesFolder();
    ASSERT_TRUE(folder);
    // SavePreferences and LoadPreferences take no path, so the write copies this file out to the
    // one under test and the read copies that one back in before loading.
    const std::filesystem::path file = *folder / "VelquinPreferences";
    ExpectTheSameUnderEveryLocale(
        {"preferences",
         [] {
             // Supplies the preferences other than the three set below. On the second round it
             // loads the file the first read copied into place, and the three values are then
             // assigned again.
             LoadPreferences();
             gPrefs.makeupThreshold = 12.5;
             gPrefs.otherThalf = 59.4;
             gPrefs.otherRBE = 1.35;
         },
         [&file](const std::filesystem::path& path) {
             ASSERT_TRUE(SavePreferences());
             std::filesystem::copy_file(file, path,
                                        std::filesystem::copy_options::overwrite_existing);
         },
         [&file](const std::filesystem::path& path) {
             // The saved file is already there, and copy_file fails on an existing target unless
             // told to overwrite it.
             std::filesystem::copy_file(path, file,
                                        std::filesystem::copy_options::overwrite_existing);
             // Drops the values in memory, so the three reported below can only be defaults or
             // what the file holds.
             gPrefs = PrefsClass();
             EXPECT_TRUE(LoadPreferences());
             return Exact(gPrefs.makeupThreshold) + " " + Exact(gPrefs.otherThalf) + " " +
                    Exact(gPrefs.otherRBE);
         }});
    EXPECT_DOUBLE_EQ(gPrefs.otherThalf, 59.4);
}

TEST_F(LocaleFiles, PictureSettingsReadBackTheSameUnderEveryLocale) {
    PictureSettings settings;
    settings.srcLeft = 3;
    settings.srcTop = 4;
    settings.srcWidth = 640;
    settings.srcHeight = 480;
    settings.destWidth = 0.5;
    settings.destHeight = 0.375;
    settings.destLeft = 12.25;
    settings.destTop = 0.0001;
    ExpectTheSameUnderEveryLocale({"picture", [] {},
                                   [&settings](const std::filesystem::path& path) {
                                       // The stream is a temporary that closes at the end of the
                                       // statement, so the text is on disk before the read opens
                                       // the file.
                                       std::ofstream(path, std::ios::binary)
                                           << PictureSettingsText(settings, "Scan");
                                   },
                                   [](const std::filesystem::path& path) {
                                       std::ifstream in(path, std::ios::binary);
                                       const PictureSettings s = ParsePictureSettings(in);
                                       // The source top and height are left out of this text; for
                                       // them the check is that both files have the same bytes.
                                       return std::to_string(s.srcLeft) + " " +
                                              std::to_string(s.srcWidth) + " " +
                                              Exact(s.destWidth) + " " + Exact(s.destHeight) + " " +
                                              Exact(s.destLeft) + " " + Exact(s.destTop);
                                   }});
    // The settings are parsed into a local each time, so the run's file is opened once more to
    // compare its values with the original numbers.
    std::ifstream in(folder_ / "picture-run", std::ios::binary);
    const PictureSettings read = ParsePictureSettings(in);
    EXPECT_DOUBLE_EQ(read.destWidth, 0.5);
    EXPECT_DOUBLE_EQ(read.destTop, 0.0001);
}

// The BED table of a course at alpha/beta 10: 10 fractions of 200 cGy give 10 x 2 x 1.2
// = 24.00 Gy, 25 of 180 cGy 25 x 1.8 x 1.18 = 53.10 Gy. The export has no reader: the file
// read back is its text.
TEST_F(LocaleFiles, TheBEDTableExportIsTheSameUnderEveryLocale) {
    QString chosen;
    // The export asks this chooser for its path. The lambda holds a reference to the local string,
    // so it returns whichever path the write step stored last.
    SetBEDExportFileChooser([&chosen](const QString&) { return std::optional<QString>(chosen); });
    ExpectTheSameUnderEveryLocale({"bed-table",
                                   [] {
                                       InitGlobals();
                                       gAcute = true;
                                       gTissue.acute.abRatio = 10;
                                   },
                                   [&chosen](const std::filesystem::path& path) {
                                       chosen = QString::fromStdString(path.string());
                                       ASSERT_TRUE(DoExportBEDTable());
                                   },
                                   [](const std::filesystem::path& path) { return Bytes(path); }});
    // The chooser refers to a local of this test and must not outlive it.
    SetBEDExportFileChooser({});
    // The first row and column are headings. Column c stands for 20 x c cGy a fraction and row n
    // for n fractions in the cells checked: rows[25][9] is 25 fractions of 180 cGy.
    std::istringstream table(Bytes(folder_ / "bed-table-run"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    // Fatal, because the lines below index rows up to 25. The 51 rows are the heading row and 50
    // more.
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_EQ(rows[0][1], "20.00");
    EXPECT_EQ(rows[0][10], "200.00");
    EXPECT_EQ(rows[10][10], "24.00");
    EXPECT_EQ(rows[25][9], "53.10");
}

TEST_F(LocaleFiles, AStaffListReadsBackTheSameUnderEveryLocale) {
    PersonsListClass list;
    list.Init();
    PersonClass person;
    person.Init();
    // Text that a locale could upset: a letter outside ASCII, and a comma between digits that is
    // part of the name and must come back as it is.
    person.name = "Dr. Müller, 1,5 Stelle";
    person.email = true;
    person.mailDays = "23456";
    person.address = "mueller@klinik.example";
    list.persons.push_back(person);
    // The count is a separate field that adding to the vector does not change, so it is set by
    // hand to match.
    list.numPersons = 1;
    ExpectTheSameUnderEveryLocale({"staff", [] {},
                                   [&list](const std::filesystem::path& path) {
                                       std::ofstream out(path, std::ios::binary);
                                       list.Write(out);
                                   },
                                   [](const std::filesystem::path& path) {
                                       PersonsListClass read;
                                       read.Init();
                                       std::ifstream in(path, std::ios::binary);
                                       EXPECT_TRUE(read.Read(in));
                                       std::string found;
                                       // Goes through every person read, one line each, so a lost
                                       // or doubled entry changes the text as much as a wrong
                                       // field does.
                                       for (const PersonClass& p : read.persons) {
                                           found += p.name + "|" + (p.email ? "1" : "0") + "|" +
                                                    p.mailDays + "|" + p.address + "\n";
                                       }
                                       return found;
                                   }});
}

// A tolerance row of the table's fixed-decimal patterns: alpha/beta 2.5 Gy ("2.50"), alpha
// 0.1307 per Gy (".1307", no whole part), TD5/5 1750 cGy as 17.5 Gy ("17.500").
TEST_F(LocaleFiles, AToleranceRowReadsBackTheSameUnderEveryLocale) {
    ToleranceClass row;
    row.organ = "Lung";
    row.endpoint = "Pneumonitis";
    row.abRatio = 2.5;
    row.alpha = {0.1307, 0.12, 0.11, 0};
    row.TD5_5 = {4500, 3000, 1750, 0};
    row.TD50_5 = {6500, 4000, 2450, 0};
    row.LateRepair = 0.5;
    row.DT = 6;
    row.DTk = 1;
    ExpectTheSameUnderEveryLocale({"tolerance", [] {},
                                   [&row](const std::filesystem::path& path) {
                                       std::ofstream(path, std::ios::binary) << row.ItemLine(1);
                                   },
                                   [](const std::filesystem::path& path) {
                                       const std::vector<ToleranceClass> rows =
                                           ParseToleranceLines({Bytes(path)});
                                       // Taking the first element of an empty vector is undefined,
                                       // so a line that does not parse is reported as text
                                       // instead.
                                       if (rows.empty()) {
                                           return std::string("no row");
                                       }
                                       const ToleranceClass& r = rows[0];
                                       return r.organ + " " + Exact(r.abRatio) + " " +
                                              Exact(r.alpha[0]) + " " + Exact(r.TD5_5[2]) + " " +
                                              Exact(r.TD50_5[2]) + " " + Exact(r.LateRepair);
                                   }});
    // The tabs on both sides make these whole cells: "2.50" keeps its trailing zero and ".1307"
    // has no leading one. A decimal comma in either would not match.
    EXPECT_NE(Bytes(folder_ / "tolerance-run").find("\t2.50\t.1307\t"), std::string::npos)
        << Bytes(folder_ / "tolerance-run");
}

} // namespace
