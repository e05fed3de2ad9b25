// The patient database window's queries on a real local file and on the test server: the
// filtered list, the two-week outlook and deleting a stored plan (old plans: OldPlansDeletionTest).
// Every case runs on both databases against the same fixture, so both must return the same rows.

#include "PatientDatabaseFixture.h"

#include "storage/PatientList.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace {

// One course slot of a plan as a test writes it. The date stays text and goes to the database
// unparsed, and `complete` defaults to false so that a case sets it only where a completed plan
// matters.
struct Course {
    const char* name;
    const char* date;
    bool complete = false;
};

// "Today" of every case: Monday 26 February 2024, three days before the leap day.
const QDate kToday(2024, 2, 26);

class PatientList : public PatientDatabaseFixture, public ::testing::WithParamInterface<Where> {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        ConnectTo(GetParam());
    }

    // Stores a row as saving a plan does; slots past the given courses are not included and carry
    // storedOn.
    void Store(const QString& key, const QString& name, std::vector<Course> courses,
               const QString& doctor = "Ames", const char* storedOn = "2024-02-20") {
        // The staff values are the same for each row unless a case passes its own doctor. Cases
        // rely on that: one reads back Ames, Rex and Pia, and another filters on a resident no row
        // has.
        SqlInsertRow row = {{"Filename", key},   {"Name", name},
                            {"ID", "1"},         {"Site", "Lung"},
                            {"Revision", "A"},   {"Doctor", doctor},
                            {"Resident", "Rex"}, {"Planner", "Pia"},
                            {"EmailOK", true},   {"EmailCC", "cc@example.org"}};
        // Columns are numbered from 1 and all eight slots are written, so a case may pass at most
        // eight courses; a ninth would not reach the row.
        for (int n = 1; n <= 8; ++n) {
            const QString slot = QStringLiteral("Course%1").arg(n);
            const bool has = n <= static_cast<int>(courses.size());
            // With one course, slot 1 holds it and slots 2 to 8 hold "not included" on 20
            // February. That filler date lies inside the month window and inside the outlook from
            // 12 February, so a query that ignored the title would return extra rows there.
            const Course course =
                has ? courses[static_cast<std::size_t>(n - 1)] : Course{"not included", storedOn};
            row.emplace_back(slot + "Name", QString::fromUtf8(course.name));
            row.emplace_back(slot + "Date", QString::fromUtf8(course.date));
            row.emplace_back(slot + "Plan", course.complete);
        }
        // ASSERT_TRUE needs a function returning void, and on failure it leaves only Store: the
        // calling case goes on with the row missing.
        ASSERT_TRUE(database->MyInsertRecord("Patients", row)) << Messages();
    }

    // Ten plans whose dates sit on either side of each window's edge. Counted from 26 February
    // across the leap day, 4 March is day 7 and 5 March is day 8. A changed date or an added row
    // alters the expected lists and the count left after a delete.
    void StoreFixture() {
        Store("Day7.vqn", "Day7", {{"C", "2024-03-04"}});
        Store("Day8.vqn", "Day8", {{"C", "2024-03-05"}});
        Store("Yesterday.vqn", "Yesterday", {{"C", "2024-02-25"}});
        Store("First.vqn", "First", {{"C", "2024-02-01"}});
        Store("Leap.vqn", "Leap", {{"C", "2024-02-29", true}});
        // A slot that is not included never matches, whatever date it stores.
        Store("NotIncl.vqn", "NotIncl", {{"not included", "2024-02-26"}, {"Old", "2023-01-01"}});
        Store("O'Brien_7.vqn", "O'Brien", {{"C", "2024-02-26"}}, "Dr O'Neil");
        // The last day inside a year from today; the next row, one day later, is the first outside
        // it.
        Store("YearEnd.vqn", "YearEnd", {{"C", "2025-02-25"}});
        Store("NextYear.vqn", "NextYear", {{"C", "2025-02-26"}});
        // The slot order differs from both the date order and the alphabetical order, so a sort by
        // the wrong field shows up.
        Store("Ties.vqn", "Ties",
              {{"B", "2024-03-01"}, {"A", "2024-03-01"}, {"Early", "2024-01-01"}});
    }

    // Returns the names in the order fetched, so comparing lists checks the sorting by name too.
    // It uses EXPECT because a function with a return value cannot hold an ASSERT.
    QStringList Names(const PatientListFilter& filter) {
        std::vector<PatientListRow> rows;
        QString error;
        EXPECT_TRUE(FetchPatientList(filter, kToday, rows, &error))
            << error.toStdString() << Messages();
        QStringList names;
        for (const PatientListRow& row : rows) {
            names << row.name;
        }
        return names;
    }
};

// Builds a filter from list positions. In these cases first 0 sets no lower bound, 1 starts today,
// 2 starts with the month and 3 reads firstDay; last 0 runs to a year from today, 1 reads lastDay,
// and 8 goes with seven days of look-ahead. From today or the month the look-ahead counts from
// today, so the month window still ends on 4 March.
PatientListFilter Window(int first, int last, int days = 0, QString firstDay = {},
                         QString lastDay = {}) {
    PatientListFilter filter;
    filter.firstDayIndex = first;
    filter.lastDayIndex = last;
    filter.lookAheadDays = days;
    filter.firstDay = std::move(firstDay);
    filter.lastDay = std::move(lastDay);
    return filter;
}

TEST_P(PatientList, FiltersSelectTheSameRowsOnBothDatabases) {
    StoreFixture();
    PatientListFilter doctor;
    doctor.doctor = QStringLiteral("Dr O'Neil");
    PatientListFilter nobody;
    // No match is still a successful fetch: Names expects true and the list is empty.
    nobody.resident = QStringLiteral("Someone Else");
    const struct {
        const char* what;
        PatientListFilter filter;
        QStringList names;
    } cases[] = {
        {"every row, and a look-ahead plays no part without a first day",
         Window(0, 5, 3),
         {"Day7", "Day8", "First", "Leap", "NextYear", "NotIncl", "O'Brien", "Ties", "YearEnd",
          "Yesterday"}},
        // Row "7": today to today + 7 included; day 8 and yesterday are out.
        {"today with seven days", Window(1, 8, 7), {"Day7", "Leap", "O'Brien", "Ties"}},
        {"this month with seven days",
         Window(2, 8, 7),
         {"Day7", "First", "Leap", "O'Brien", "Ties", "Yesterday"}},
        // One year: up to, not including, the same day next year.
        {"today with all days",
         Window(1, 0),
         {"Day7", "Day8", "Leap", "O'Brien", "Ties", "YearEnd"}},
        // Both typed days belong to the window.
        {"typed bounds",
         Window(3, 1, 0, "2024-02-25", "2024-03-04"),
         {"Day7", "Leap", "O'Brien", "Ties", "Yesterday"}},
        {"typed leap day alone", Window(3, 1, 0, "2024-02-29", "2024-02-29"), {"Leap"}},
        {"a doctor with an apostrophe", doctor, {"O'Brien"}},
        {"a resident nobody has", nobody, {}},
    };
    // One stored fixture serves all the cases, since fetching changes no row; `what` tells which
    // case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Names(c.filter), c.names) << c.what;
    }
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientList, RowsCarryTheirKeyAndCoursesEarliestFirst) {
    StoreFixture();
    std::vector<PatientListRow> rows;
    ASSERT_TRUE(
        FetchPatientList(Window(3, 1, 0, "2024-03-01", "2024-03-01"), kToday, rows, nullptr));
    // Two of this plan's courses match the day, yet the plan must come back once. The window picks
    // plans, not courses, so the January course is listed as well.
    ASSERT_EQ(rows.size(), 1u);
    // A reference into `rows`, good only until the next fetch refills the vector.
    const PatientListRow& ties = rows[0];
    EXPECT_EQ(ties.key, "Ties.vqn");
    EXPECT_EQ(ties.doctor, "Ames");
    EXPECT_EQ(ties.resident, "Rex");
    EXPECT_EQ(ties.planner, "Pia");
    EXPECT_TRUE(ties.emailOK);
    EXPECT_EQ(ties.emailCC, "cc@example.org");
    // The early course first; the two on 1 March keep their slot order.
    ASSERT_EQ(ties.courses.size(), 3u);
    EXPECT_EQ(ties.courses[0].name, "Early");
    EXPECT_EQ(ties.courses[1].name, "B");
    EXPECT_EQ(ties.courses[2].name, "A");
    EXPECT_EQ(ties.courses[1].day, QDate(2024, 3, 1));

    ASSERT_TRUE(
        FetchPatientList(Window(3, 1, 0, "2024-02-29", "2024-02-29"), kToday, rows, nullptr));
    // Still one row: a fetch replaces what the vector held instead of adding to it.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].courses[0].planComplete);

    // Slots that are not included are not shown: the old course stands alone.
    ASSERT_TRUE(
        FetchPatientList(Window(3, 1, 0, "2023-01-01", "2023-01-01"), kToday, rows, nullptr));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].courses.size(), 1u);
    EXPECT_EQ(rows[0].courses[0].name, "Old");
    // The slot is the column number counted from 1, not the position in the list: this course is
    // at index 0 but came from slot 2.
    EXPECT_EQ(rows[0].courses[0].slot, 2);
}

TEST_P(PatientList, ABadTypedDateRunsNoQueryAndSaysWhy) {
    StoreFixture();
    // A marker row that must survive each refused filter, showing that `rows` is left alone on
    // failure.
    std::vector<PatientListRow> rows(1);
    rows[0].name = "kept";
    // An impossible day, a month without its leading zero, plain words and a piece of SQL. The
    // second goes through the last day, the others through the first.
    for (const auto& filter : {Window(3, 0, 0, "2024-02-30"), Window(1, 1, 0, {}, "2024-3-1"),
                               Window(3, 0, 0, "All Courses"), Window(3, 0, 0, "' OR 1=1 --")}) {
        QString error;
        EXPECT_FALSE(FetchPatientList(filter, kToday, rows, &error));
        EXPECT_TRUE(error.contains("is not a date")) << error.toStdString();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].name, "kept");
    }
    // A bad date is reported through the error string alone, not as a message.
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientList, NoConnectionFetchesNothingAndSaysNothing) {
    StoreFixture();
    // Both flags are cleared, so the case holds whichever database this run uses.
    gLocalConnected = false;
    gRemoteConnected = false;
    std::vector<PatientListRow> rows;
    EXPECT_FALSE(FetchPatientList(PatientListFilter{}, kToday, rows, nullptr));
    OutlookDays days;
    EXPECT_FALSE(FetchOutlook(kToday, days));
    // The plan is stored, so the outcome must tell a missing connection from a missing row.
    EXPECT_EQ(DeleteStoredPlan("Day7.vqn"), DeleteOutcome::NotConnected);
    EXPECT_EQ(DeleteOldStoredPlans(1, {}), std::nullopt);
    EXPECT_TRUE(messages.empty()) << Messages();
}

TEST_P(PatientList, OutlookListsEachCourseOnItsDay) {
    StoreFixture();
    // A course without a title still counts: its entry is the plan's name alone, with no trailing
    // space. The second course falls on 7 March, day 10.
    Store("Twice.vqn", "Twice", {{"", "2024-02-26"}, {"Boost", "2024-03-07", true}});
    // A title that differs from "not included" only in case is no course either.
    Store("Case.vqn", "Case", {{"Not Included", "2024-02-27"}, {"Real", "2024-02-27"}});
    OutlookDays days;
    ASSERT_TRUE(FetchOutlook(kToday, days)) << Messages();
    // Captures `days` by reference, so it also reads the result of the second fetch below. A star
    // marks a completed plan.
    const auto texts = [&days](int day) {
        QStringList all;
        for (const OutlookEntry& entry : days[static_cast<std::size_t>(day)]) {
            all << entry.text + (entry.planComplete ? "*" : "");
        }
        return all;
    };
    EXPECT_EQ(texts(0), (QStringList{"O'Brien C", "Twice"}));
    EXPECT_EQ(texts(1), QStringList{"Case Real"});
    EXPECT_EQ(texts(3), QStringList{"Leap C*"});
    // Day 3 is the leap day, so 1 March is day 4. Courses of one plan on the same day keep their
    // slot order.
    EXPECT_EQ(texts(4), (QStringList{"Ties B", "Ties A"}));
    EXPECT_EQ(texts(7), QStringList{"Day7 C"});
    EXPECT_EQ(texts(8), QStringList{"Day8 C"});
    EXPECT_EQ(texts(10), QStringList{"Twice Boost*"});
    // The remaining days of the fourteen, so that no entry can land on a wrong day unseen.
    for (int day : {2, 5, 6, 9, 11, 12, 13}) {
        EXPECT_TRUE(texts(day).isEmpty()) << day;
    }

    // A past start day shows those past days; the day after the fortnight is not listed.
    ASSERT_TRUE(FetchOutlook(QDate(2024, 2, 12), days));
    // 12 February plus 13 is the 25th; the courses of the 26th would be day 14. The empty days
    // before it also show that the entries of the first fetch were cleared.
    EXPECT_EQ(texts(13), QStringList{"Yesterday C"});
    for (int day = 0; day < 13; ++day) {
        EXPECT_TRUE(texts(day).isEmpty()) << day;
    }
}

TEST_P(PatientList, AFailingOutlookQueryLeavesTheDaysAsTheyWere) {
    StoreFixture();
    OutlookDays days;
    // An entry put in beforehand, to show that a failed query neither clears nor partly fills the
    // days.
    days[5].push_back({"kept", false});
    ASSERT_TRUE(database->MySQLExecute("DROP TABLE Patients"));
    EXPECT_FALSE(FetchOutlook(kToday, days));
    ASSERT_EQ(days[5].size(), 1u);
    EXPECT_EQ(days[5][0].text, "kept");
    // The database layer named the routine.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("UpdateWeekLists"), std::string::npos) << Messages();
}

TEST_P(PatientList, DeleteRemovesOnlyTheRowOfItsKey) {
    StoreFixture();
    EXPECT_EQ(DeleteStoredPlan("O'Brien_7.vqn"), DeleteOutcome::Deleted);
    EXPECT_EQ(DeleteStoredPlan("O'Brien_7.vqn"), DeleteOutcome::NotFound);
    // Spliced into the statement, this key would match all rows; as a value it matches none.
    EXPECT_EQ(DeleteStoredPlan("' OR '1'='1"), DeleteOutcome::NotFound);
    const QStringList left = Names(PatientListFilter{});
    // Ten stored, one deleted. A default filter sets no bounds, so it lists all that is left.
    EXPECT_EQ(left.size(), 9);
    EXPECT_FALSE(left.contains("O'Brien"));
    EXPECT_TRUE(messages.empty()) << Messages();

    // A failing step rolls back and keeps the row.
    ASSERT_TRUE(database->MySQLExecute("ALTER TABLE Patients RENAME TO Kept"));
    // With the table renamed the statement itself fails, which must read as Failed and not as
    // NotFound. The name is put back below so that the row can be looked up.
    EXPECT_EQ(DeleteStoredPlan("Day7.vqn"), DeleteOutcome::Failed);
    EXPECT_FALSE(messages.empty());
    ASSERT_TRUE(database->MySQLExecute("ALTER TABLE Kept RENAME TO Patients"));
    EXPECT_TRUE(Names(PatientListFilter{}).contains("Day7"));
}

// Needs no database, so it is a plain TEST that runs once.
TEST(PatientListQueries, DatesAndAgesAreCheckedBeforeTheyReachAStatement) {
    EXPECT_EQ(ParseDatabaseDate("2024-02-29"), QDate(2024, 2, 29));
    // Only four, two and two digits joined by hyphens and naming a real day will do; QDate has no
    // year 0.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-1-01", "24-01-01", "2024/01/01",
                            " 2024-01-01", "2024-01-01x", "", "0000-01-01"}) {
        EXPECT_EQ(ParseDatabaseDate(bad), std::nullopt) << bad;
    }
    // Zero and negative ages fall back to 30, and large ones are capped at 36500.
    EXPECT_EQ(AutoDeleteAge(0), 30);
    EXPECT_EQ(AutoDeleteAge(-5), 30);
    EXPECT_EQ(AutoDeleteAge(1), 1);
    EXPECT_EQ(AutoDeleteAge(60), 60);
    EXPECT_EQ(AutoDeleteAge(2000000000), 36500);

    // Staff names and dates are bound, never spliced.
    PatientListFilter filter = Window(1, 8, 7);
    filter.doctor = QStringLiteral("x' OR '1'='1");
    const BoundQuery query = PatientListQuery(filter, kToday);
    EXPECT_FALSE(query.sql.contains("x'"));
    EXPECT_FALSE(query.sql.contains("2024"));
    // One doctor plus a first and an end day for each of eight slots: 1 + 8 * 2 = 17.
    ASSERT_EQ(query.values.size(), 17);
    EXPECT_EQ(query.values[0].toString(), "x' OR '1'='1");
    EXPECT_EQ(query.values[1].toString(), "2024-02-26");
    // The end is exclusive: today plus seven is 4 March, so the bound is the day after.
    EXPECT_EQ(query.values[2].toString(), "2024-03-05");

    // A year from the leap day ends on 28 February.
    QString error;
    const auto window = PatientListWindow(Window(1, 0), QDate(2024, 2, 29), &error);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->end, QDate(2025, 2, 28));

    // A look-ahead from a typed first day counts from that day; a window that ends before it
    // begins is refused with both days named.
    const auto typed = PatientListWindow(Window(3, 8, 7, "2024-03-10"), kToday, &error);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->first, QDate(2024, 3, 10));
    // 10 March plus seven is the 17th, and the exclusive end is one day later.
    EXPECT_EQ(typed->end, QDate(2024, 3, 18));
    // Messages name the last day included, one before the exclusive end. In the third case the
    // year runs from today, not from the typed day, so it ends on 2025-02-25, before the window
    // starts.
    const struct {
        PatientListFilter filter;
        const char* error;
    } empty[] = {
        {Window(3, 1, 0, "2024-03-10", "2024-03-09"),
         "The last day, 2024-03-09, is before the first day, 2024-03-10: no course can lie "
         "between them."},
        {Window(1, 1, 0, {}, "2024-02-25"),
         "The last day, 2024-02-25, is before the first day, 2024-02-26: no course can lie "
         "between them."},
        {Window(3, 0, 0, "2025-03-01"),
         "The last day, 2025-02-25, is before the first day, 2025-03-01: no course can lie "
         "between them."},
    };
    for (const auto& c : empty) {
        // Cleared so that text from the previous case cannot satisfy the comparison.
        error.clear();
        EXPECT_FALSE(PatientListWindow(c.filter, kToday, &error));
        EXPECT_EQ(error.toStdString(), c.error);
        // The query builder refuses the same windows, with the reason in its own error field.
        EXPECT_FALSE(PatientListQuery(c.filter, kToday).error.isEmpty());
    }
}

// Runs each TEST_P once per listed database, with WhereName supplying the suffix of the test name.
// A further value here would need to give the same rows in the same order.
INSTANTIATE_TEST_SUITE_P(Database, PatientList, ::testing::Values(Where::LocalFile, Where::Server),
                         WhereName);

} // namespace
