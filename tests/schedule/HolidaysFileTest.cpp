/*
 * Checks how a holiday set gets from a text file into a HolidayClass and back, and how
 * LoadHolidays finds a set by name. The first tests feed fixture files or in-memory streams
 * straight to Read and Write; the later ones go through the globals gPrefs and gHolidays, with
 * gPrefs.dataFolder pointed at a temporary folder or at the shipped data. Reading replaces the
 * entries of the list it is given, so many tests put a stale entry in first to show that it goes.
 * The fixture also captures alerts, because a damaged header must be reported while a name that
 * finds no set must fail silently.
 */
#include "ScheduleTestSupport.h"

#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "state/DayStatus.h"
#include "state/HolidaysFile.h"
#include "support/Alerts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records what the model tells the user.
class HolidaysFileTest : public ScheduleTest {
protected:
    // The base fixture is set up before the alerts are captured, and TearDown undoes the two in
    // the opposite order, so the capture never outlives the state beneath it.
    void SetUp() override {
        ScheduleTest::SetUp();
        alerts.Install();
    }
    void TearDown() override {
        alerts.Remove();
        ScheduleTest::TearDown();
    }

    // Binary mode keeps CR and LF bytes as they are on disk, which the line-end test depends on. A
    // missing fixture is recorded as a failure, but the unopened stream is still returned, so the
    // caller's own checks run as well.
    static std::ifstream Fixture(const std::string& name) {
        std::ifstream in(std::string(VELQUIN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
        EXPECT_TRUE(in.is_open()) << name;
        return in;
    }

    gui::Alerts alerts{gui::Alerts::Later{}};
    // Short names for members of alerts. They must stay declared after it, since members are
    // initialised in declaration order.
    std::vector<std::string>& messages = alerts.messages;
    int& beeps = alerts.beeps;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    // mkdtemp creates the folder and overwrites the six X characters in place, so pattern itself
    // holds the final name afterwards. It therefore has to be a writable string and not a literal.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "velquin-holidays-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        mPath = pattern;
    }
    // The error_code overload is used so that a failed removal cannot throw out of a destructor.
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(mPath, ignored);
    }
    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

// Binary mode leaves each "\r\n" in the text untouched. The stream is flushed and closed when the
// function returns, so a test can load the file straight after the call.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The entries expected from the three line-end fixtures. The initialisers run month, day,
// modifier, comment, name, closed code, year, which is not the column order of the file, where the
// year comes first and the name precedes the comment. Fractions are cut towards zero: 4.9 becomes
// day 4 and -2.5 becomes year -2. The closed code 7 is kept unchanged.
const std::vector<MyDateClass> kFixtureEntries = {
    {1, 1, 0, "fixed date", "New Year", 1, 0},
    {11, 4, 5, "4th thursday", "Thanksgiving", 1, 0},
    {7, 4, 0, "", "", 2, 2025},
    {5, 4, 2, "", "Fourth Monday", 1, 0}, // DAY 4.9
    {6, 1, 0, "", "Neg year", 1, -2},     // YEAR -2.5
    {8, 1, 0, "kept as is", "Odd code", 7, 0},
};

TEST_F(HolidaysFileTest, EveryLineEndReadsTheSame) {
    for (const char* name : {"holidays_crlf.txt", "holidays_lf.txt", "holidays_cr.txt"}) {
        // Each file gets its own list, so a month name left by one fixture cannot make the next
        // one pass. The wrong count of 99 shows that Read sets numDays itself: it must end up as
        // 6.
        HolidayClass list;
        list.Init();
        list.numDays = 99;
        std::ifstream in = Fixture(name);
        EXPECT_TRUE(list.Read(in)) << name;
        EXPECT_EQ(list.dateList, kFixtureEntries) << name;
        EXPECT_EQ(list.numDays, 6) << name;
        EXPECT_EQ(list.monthName[3], "M\u00e4rz") << name;
        EXPECT_EQ(list.monthName[4], "April") << name; // an empty name keeps the old one
        EXPECT_EQ(list.monthName[12], "December") << name;
        EXPECT_EQ(list.monthName[13], "") << name;
    }
    EXPECT_TRUE(messages.empty());
}

// A first line that is not the expected header stops the read, yet the old entry is dropped and
// the count is 0. Month names are left as they were, so "Mai" survives. The user gets one beep and
// one message that quotes the offending line.
TEST_F(HolidaysFileTest, DamagedHeaderReadsNothing) {
    HolidayClass list;
    list.Init();
    list.dateList.push_back(Entry(0, 1, 1, 0, 1));
    list.monthName[5] = "Mai";
    std::ifstream in = Fixture("damaged_header.txt");
    EXPECT_FALSE(list.Read(in));
    EXPECT_TRUE(list.dateList.empty());
    EXPECT_EQ(list.numDays, 0);
    EXPECT_EQ(list.monthName[5], "Mai");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "The Velquin holidays file appears to be damaged. 'Holidays of 2024' -1"});
}

// An empty file has no header and counts as damaged, with an empty quotation in the message. A
// header with nothing after it is a valid set without entries, and the month names keep their
// defaults.
TEST_F(HolidaysFileTest, EmptyFileAndHeaderOnly) {
    HolidayClass list;
    list.Init();
    std::ifstream empty = Fixture("empty.txt");
    EXPECT_FALSE(list.Read(empty));
    EXPECT_EQ(messages,
              std::vector<std::string>{"The Velquin holidays file appears to be damaged. '' -1"});

    std::ifstream header = Fixture("header_only.txt");
    EXPECT_TRUE(list.Read(header));
    EXPECT_TRUE(list.dateList.empty());
    EXPECT_EQ(list.monthName[1], "January");
}

TEST_F(HolidaysFileTest, NumbersAreTruncatedAndBounded) {
    // One case per line. "+7", " 2" and "3abc" read as 7, 2 and 3: a sign, leading space and
    // trailing junk are tolerated. "1e3" gives 1000, 99999999999 is held at 2147483647, the
    // largest 32-bit signed value, and "inf" and "nan" give 0. The lines stop after the name, so a
    // missing comment column is accepted too.
    std::istringstream in("Velquin Holidays\n"
                          "+7\t 2\t3abc\t0\t1\tsigns and junk\n"
                          "1e3\t2\t3\t0\t1\texponent\n"
                          "99999999999\t2\t3\t0\t1\thuge year\n"
                          "inf\t2\t3\t0\t1\tnot a number\n"
                          "0\t2\t3\t0\tnan\tnan closed\n");
    HolidayClass list;
    list.Init();
    ASSERT_TRUE(list.Read(in));
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(list.dateList.size(), 5u);
    EXPECT_EQ(list.dateList[0].year, 7);
    EXPECT_EQ(list.dateList[0].day, 3);
    EXPECT_EQ(list.dateList[1].year, 1000);
    EXPECT_EQ(list.dateList[2].year, 2147483647);
    EXPECT_EQ(list.dateList[3].year, 0);
    EXPECT_EQ(list.dateList[4].enabled, 0);
}

TEST_F(HolidaysFileTest, EntriesPerFileAreBounded) {
    std::string text = "Velquin Holidays\n";
    // Five more entries than the bound of 10000. They are identical, so the result also shows that
    // duplicates are kept and not merged. Going over the bound drops the surplus without making
    // Read fail.
    for (int i = 0; i < 10005; ++i) {
        text += "0\t1\t1\t0\t1\tSame\t\n";
    }
    text += "m1\tJanvier\n"; // lines after the bound are still read
    std::istringstream in(text);
    HolidayClass list;
    list.Init();
    ASSERT_TRUE(list.Read(in));
    EXPECT_EQ(list.dateList.size(), 10000u);
    EXPECT_EQ(list.monthName[1], "Janvier");
}

TEST_F(HolidaysFileTest, WriteGivesTheDocumentedLayout) {
    // WriteHolidays takes its data from the global list, so that list is put back to its defaults
    // first: no entries and the English month names.
    gHolidays.Init();
    std::ostringstream out;
    EXPECT_TRUE(WriteHolidays(&out));
    const std::string text = out.str();
    // 28 lines, each ended by CR LF.
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at each CR LF. The 16 characters of "Velquin Holidays" put the first match at 16, so
    // the next search starts at 18. After the last match start equals the text's length only if
    // the final line was ended as well, which the check after the loop relies on.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[0], "Velquin Holidays");
    EXPECT_EQ(lines[3], "m1\tJanuary");
    EXPECT_EQ(lines[14], "m12\tDecember");
    EXPECT_EQ(
        lines[16],
        "// YEAR <tab> MONTH <tab> DAY <tab> MODIFIER <tab> CLOSED <tab> NAME <tab> COMMENT <cr>");
    EXPECT_EQ(lines[22], "// e.g. 0\t11\t4\t5\t1\trepresents the 4th thursday in Nov every year");
    EXPECT_EQ(lines[27], "// data begins here:");
    // The first LF has to belong to the first CR LF pair, at index 17 with the CR at 16.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);

    EXPECT_FALSE(WriteHolidays(nullptr));
}

TEST_F(HolidaysFileTest, RoundTripKeepsEntriesAndMonthNames) {
    HolidayClass list;
    list.Init();
    list.dateList = kFixtureEntries;
    list.dateList.push_back({12, 31, 8, "user defined", "Silvester \u00fc", 1, 2024});
    // Negative codes and years and empty texts must come back unchanged too.
    list.dateList.push_back({1, 1, 0, "", "", -1, -5});
    list.monthName[3] = "M\u00e4rz";
    std::stringstream file;
    list.Write(file);
    file.seekg(0);

    // Init is needed on both lists: the comparison covers the whole month table, and Init puts "?"
    // in slot 0, which a new list leaves empty.
    HolidayClass back;
    back.Init();
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.dateList, list.dateList);
    EXPECT_EQ(back.monthName, list.monthName);
    // The count is compared with the size of the source's dateList and not with its numDays,
    // because filling the vector directly does not update that field.
    EXPECT_EQ(back.numDays, static_cast<int32_t>(list.dateList.size()));
}

TEST_F(HolidaysFileTest, NumbersIgnoreTheStreamLocale) {
    // A number format that groups digits by threes, under which 10000 would normally print as
    // "10,000". The "\3" is a character of value 3, not the digit. The locale takes ownership of
    // the facet, so nothing deletes it here.
    struct Grouping : std::numpunct<char> {
        std::string do_grouping() const override { return "\3"; }
        char do_thousands_sep() const override { return ','; }
    };
    HolidayClass list;
    list.Init();
    list.dateList = {{1, 2, 8, "", "", 1, 10000}};
    std::ostringstream out;
    out.imbue(std::locale(out.getloc(), new Grouping));
    list.Write(out);
    // The line ends on both sides make this match a complete line: year, month, day, modifier,
    // closed code, then empty name and comment.
    EXPECT_NE(out.str().find("\r\n10000\t1\t2\t8\t1\t\t\r\n"), std::string::npos);
}

// Init clears the entries and the count and refills the names from slot 0 to December, but slot 13
// keeps what it held. For a single entry it resets the date to zeros and the closed code to 1,
// while the modifier and both texts stay.
TEST_F(HolidaysFileTest, InitRestoresDefaultMonthNames) {
    HolidayClass list;
    EXPECT_EQ(list.numDays, 0);
    EXPECT_EQ(list.monthName[0], "");
    list.monthName[1] = "Januar";
    list.monthName[13] = "kept";
    list.dateList.push_back(Entry(0, 1, 1, 0, 1));
    list.numDays = 1;
    list.Init();
    EXPECT_TRUE(list.dateList.empty());
    EXPECT_EQ(list.numDays, 0);
    EXPECT_EQ(list.monthName[0], "?");
    EXPECT_EQ(list.monthName[1], "January");
    EXPECT_EQ(list.monthName[12], "December");
    EXPECT_EQ(list.monthName[13], "kept");

    MyDateClass entry{5, 3, 3, "note", "name", 2, 2024};
    entry.Init();
    EXPECT_EQ(entry, (MyDateClass{0, 0, 3, "note", "name", 1, 0}));
}

class LoadHolidaysTest : public HolidaysFileTest {
protected:
    // The folder is a member, so it already exists when this runs and is removed only after
    // TearDown. The setting is global, so LoadHolidays and ListHolidaySets look here without being
    // passed a path.
    void SetUp() override {
        HolidaysFileTest::SetUp();
        gPrefs.dataFolder = folder.path().string();
        fs::create_directory(folder.path() / "VelquinHolidays");
    }
    fs::path Holidays(const std::string& name) const {
        return folder.path() / "VelquinHolidays" / name;
    }
    TempFolder folder;
};

TEST_F(LoadHolidaysTest, LoadsTheSetByName) {
    WriteFile(Holidays("Clinic.txt"),
              "Velquin Holidays\r\nm2\tFeb\r\n0\t2\t14\t0\t1\tClosed\t\r\n");
    // This stale entry would make the size 2 if loading appended instead of replacing.
    gHolidays.dateList.push_back(Entry(0, 1, 1, 0, 1));
    EXPECT_TRUE(LoadHolidays("Clinic"));
    ASSERT_EQ(gHolidays.dateList.size(), 1u);
    EXPECT_EQ(gHolidays.dateList[0].name, "Closed");
    EXPECT_EQ(gHolidays.monthName[2], "Feb");

    // Another set starts from the default month names again.
    WriteFile(Holidays("Other.txt"), "Velquin Holidays\r\n");
    EXPECT_TRUE(LoadHolidays("Other"));
    EXPECT_TRUE(gHolidays.dateList.empty());
    EXPECT_EQ(gHolidays.monthName[2], "February");
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadHolidaysTest, NoneAndNamesThatLoadNothing) {
    WriteFile(Holidays("Clinic.txt"), "Velquin Holidays\r\n0\t2\t14\t0\t1\tClosed\t\r\n");
    // These decoys are well-formed sets that "../Outside" and "sub/Inner" would reach if the name
    // were simply joined to the folder, so a refusal cannot be put down to a missing file.
    // Folder.txt has a fitting name but is a directory.
    WriteFile(folder.path() / "Outside.txt", "Velquin Holidays\r\n0\t2\t14\t0\t1\tOutside\t\r\n");
    fs::create_directory(Holidays("sub"));
    WriteFile(Holidays("sub") / "Inner.txt", "Velquin Holidays\r\n0\t2\t14\t0\t1\tInner\t\r\n");
    fs::create_directory(Holidays("Folder.txt"));

    // "none" in any of these spellings counts as a successful load of an empty set.
    for (const char* none : {"none", "NONE", "NoNe"}) {
        gHolidays.dateList.push_back(Entry(0, 1, 1, 0, 1));
        EXPECT_TRUE(LoadHolidays(none)) << none;
        EXPECT_TRUE(gHolidays.dateList.empty()) << none;
    }
    for (const char* name : {"Clinic.txt", "Clinic.TXT", "Missing", "../Outside", "sub/Inner",
                             "sub\\Inner", "..", "", "Folder", "/etc/passwd"}) {
        // Added again in every round, so each refused name must empty the list by itself; a failed
        // load never leaves the previous set in force.
        gHolidays.dateList.push_back(Entry(0, 1, 1, 0, 1));
        EXPECT_FALSE(LoadHolidays(name)) << name;
        EXPECT_TRUE(gHolidays.dateList.empty()) << name;
    }
    EXPECT_TRUE(messages.empty());
}

// A holiday set's name comes from plan documents: beyond a plain file name, one with two dots
// anywhere in it loads nothing, even with its file there.
TEST_F(LoadHolidaysTest, ASetNameWithTwoDotsLoadsNothing) {
    // Both files exist and hold the same text, so the two dots in a row are the only thing that
    // can make the first load fail.
    WriteFile(Holidays("Clinic..Old.txt"), "Velquin Holidays\r\n0\t2\t14\t0\t1\tClosed\t\r\n");
    WriteFile(Holidays("Clinic.Old.txt"), "Velquin Holidays\r\n0\t2\t14\t0\t1\tClosed\t\r\n");
    gHolidays.dateList.push_back(Entry(0, 1, 1, 0, 1));
    EXPECT_FALSE(LoadHolidays("Clinic..Old"));
    EXPECT_TRUE(gHolidays.dateList.empty());
    EXPECT_TRUE(LoadHolidays("Clinic.Old"));
    EXPECT_EQ(gHolidays.dateList.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadHolidaysTest, MissingHolidaysFolder) {
    // fs::remove deletes a directory only when it is empty, which holds here because SetUp has
    // just created it.
    fs::remove(folder.path() / "VelquinHolidays");
    EXPECT_FALSE(LoadHolidays("Clinic"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(LoadHolidaysTest, DamagedFileIsReported) {
    // The second line is a valid entry, but it must not be read after a wrong header.
    WriteFile(Holidays("Broken.txt"), "not a holidays file\r\n0\t2\t14\t0\t1\tClosed\t\r\n");
    EXPECT_FALSE(LoadHolidays("Broken"));
    EXPECT_TRUE(gHolidays.dateList.empty());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LoadHolidaysTest, SaveThroughATemporaryFile) {
    gHolidays.Init();
    gHolidays.dateList = kFixtureEntries;
    const fs::path path = Holidays("Saved.txt");
    // The earlier contents show that saving replaces an existing file. The comparison after
    // loading does test the file, although gHolidays held the same entries before, because a load
    // replaces the list.
    WriteFile(path, "old contents");
    ASSERT_TRUE(WriteHolidaysFile(path));
    EXPECT_FALSE(fs::exists(Holidays("Saved.txt.tmp")));
    EXPECT_TRUE(LoadHolidays("Saved"));
    EXPECT_EQ(gHolidays.dateList, kFixtureEntries);

    // A folder that cannot take the file keeps nothing half-written.
    EXPECT_FALSE(WriteHolidaysFile(folder.path() / "no such folder" / "Saved.txt"));
}

// The shipped sets, read from the repository's data folder.
class ShippedHolidaysTest : public HolidaysFileTest {
protected:
    void SetUp() override {
        HolidaysFileTest::SetUp();
        gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    }
    // Lists the closed days of a year under the set loaded before the call. The course treats on
    // all seven days, since GetDayStatus also gives 1 for a weekday the course has off, which
    // would mix with the holidays. Going by month and day yields the dates in ascending order,
    // ready to compare with a literal list.
    static std::vector<std::string> ClosedDays(int year) {
        const RegimenClass course = MakeCourse("xxxxxxx", 7);
        std::vector<std::string> days;
        for (int month = 1; month <= 12; ++month) {
            // The month's real length matters because MakeDate throws for a day that does not
            // exist, such as 30 February.
            for (int day = 1; day <= LocalDay::DaysInMonth(year, month); ++day) {
                if (GetDayStatus(course, MakeDate(year, month, day)) == 1) {
                    days.push_back(Ymd(Noon(year, month, day)));
                }
            }
        }
        return days;
    }
};

TEST_F(ShippedHolidaysTest, UsaFederalHolidays) {
    ASSERT_TRUE(LoadHolidays("USA"));
    // Eleven rules of every year; the dated observed days are ShippedHolidaySetsTest's.
    EXPECT_EQ(std::count_if(gHolidays.dateList.begin(), gHolidays.dateList.end(),
                            [](const MyDateClass& entry) { return entry.year == 0; }),
              11);
    EXPECT_EQ(ClosedDays(2024),
              (std::vector<std::string>{"2024-01-01", "2024-01-15", "2024-02-19", "2024-05-27",
                                        "2024-06-19", "2024-07-04", "2024-09-02", "2024-10-14",
                                        "2024-11-11", "2024-11-28", "2024-12-25"}));
    // A second year shows that the weekday rules move. November 2024 starts on a Friday, so its
    // fourth Thursday is the 28th; November 2025 starts on a Saturday, which makes it the 27th.
    EXPECT_EQ(ClosedDays(2025),
              (std::vector<std::string>{"2025-01-01", "2025-01-20", "2025-02-17", "2025-05-26",
                                        "2025-06-19", "2025-07-04", "2025-09-01", "2025-10-13",
                                        "2025-11-11", "2025-11-27", "2025-12-25"}));
    EXPECT_EQ(GetMonthHolidayNames(11, 2024), "Veterans Day, Thanksgiving");
    EXPECT_TRUE(messages.empty());
}

TEST_F(ShippedHolidaysTest, CanadaGeneralHolidays) {
    ASSERT_TRUE(LoadHolidays("Canada"));
    // Good Friday 18 April 2025 (Easter 20 April), Victoria Day 19 May 2025, Labour Day
    // 1 September, Thanksgiving 13 October.
    EXPECT_EQ(ClosedDays(2025),
              (std::vector<std::string>{"2025-01-01", "2025-04-18", "2025-05-19", "2025-07-01",
                                        "2025-09-01", "2025-09-30", "2025-10-13", "2025-11-11",
                                        "2025-12-25", "2025-12-26"}));
    EXPECT_TRUE(messages.empty());
}

} // namespace

// The menus offer every set the folder holds: ".txt" files only, sorted, without the ending.
TEST_F(LoadHolidaysTest, ListsTheTextFilesOfTheHolidaysFolderSorted) {
    // Written out of alphabetical order so that the sorting shows. An upper-case ending is
    // accepted and cut off as well, while a bare ".txt", a name with a leading dot, a directory
    // and a file outside the folder are left out.
    WriteFile(Holidays("USA.txt"), "Velquin Holidays\r\n");
    WriteFile(Holidays("Canada.TXT"), "Velquin Holidays\r\n");
    WriteFile(Holidays("Bermuda.txt"), "Velquin Holidays\r\n");
    WriteFile(Holidays("notes.doc"), "x");
    WriteFile(Holidays(".txt"), "x");
    WriteFile(Holidays(".Clinic.txt"), "Velquin Holidays\r\n");
    fs::create_directory(Holidays("Folder.txt"));
    WriteFile(folder.path() / "Outside.txt", "Velquin Holidays\r\n");
    EXPECT_EQ(ListHolidaySets(), (std::vector<std::string>{"Bermuda", "Canada", "USA"}));

    // Without the folder the list is simply empty; no error is raised.
    fs::remove_all(folder.path() / "VelquinHolidays");
    EXPECT_TRUE(ListHolidaySets().empty());
}
