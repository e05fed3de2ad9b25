#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "engine/FractionDates.h"
#include "schedule/HolidayHorizon.h"
#include "settings/PrefsClass.h"
#include "state/HolidaysFile.h"
#include "state/Plan.h"

#include <sstream>
#include <string>

// Where a holiday set's dated entries end, the words past it, and the notice of a saved plan
// laid to other days on opening.

namespace {

class HolidayHorizonTest : public ScheduleTest {};

HolidayClass ReadSet(const std::string& text) {
    HolidayClass set;
    set.Init();
    std::istringstream in(text);
    EXPECT_TRUE(set.Read(in));
    return set;
}

const std::string kRules = "Velquin Holidays\r\n"
                           "0\t1\t1\t0\t1\tNew Year's Day\t\r\n"
                           "0\t11\t4\t5\t1\tThanksgiving\t\r\n";

TEST_F(HolidayHorizonTest, ASetKnowsTheLastYearItsDatedEntriesCover) {
    const struct {
        const char* what;
        std::string text;
        int32_t last;
    } cases[] = {
        {"every-year rules alone", kRules, 0},
        {"the latest dated entry",
         kRules + "2031\t4\t11\t0\t1\tGood Friday\t\r\n" + "2029\t3\t30\t0\t1\tGood Friday\t\r\n",
         2031},
        {"a switched-off dated entry counts too", kRules + "2033\t5\t23\t0\t0\tVictoria Day\t\r\n",
         2033},
        {"a plan's closed date is no entry of the set's", kRules + "2040\t2\t3\t8\t1\tclosed\t\r\n",
         0},
        {"the stated year wins over the entries",
         kRules + "2031\t4\t11\t0\t1\tGood Friday\t\r\n// dated entries until 2051\r\n", 2051},
        {"stated in any letter case, anywhere",
         "Velquin Holidays\r\n// Dated Entries Until 2044\r\n" + kRules.substr(18), 2044},
        {"a statement without a year is a comment",
         kRules + "2031\t4\t11\t0\t1\tGood Friday\t\r\n// dated entries until later\r\n", 2031},
        {"nor one beyond the calendar's years", kRules + "// dated entries until 123456\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadSet(c.text).LastDatedYear(), c.last);
    }
}

// A user edits the set in the calendar and saves it: the stated end survives, and a set that
// states none gains no statement.
TEST_F(HolidayHorizonTest, TheStatedEndSurvivesAnEditedSetSavedAndReadAgain) {
    HolidayClass set = ReadSet(kRules + "2051\t5\t22\t0\t1\tVictoria Day\t\r\n" +
                               "// dated entries until 2051\r\n");
    ASSERT_EQ(set.datedUntil, 2051);
    set.dateList.push_back(Entry(0, 8, 3, 2, 1, "Clinic day"));
    std::stringstream file;
    set.Write(file);
    EXPECT_NE(file.str().find("\r\n// dated entries until 2051\r\n"), std::string::npos);
    HolidayClass back;
    back.Init();
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.dateList, set.dateList);
    EXPECT_EQ(back.datedUntil, 2051);

    HolidayClass plain = ReadSet(kRules);
    std::stringstream plainFile;
    plain.Write(plainFile);
    EXPECT_EQ(plainFile.str().find("dated entries until"), std::string::npos);
    plain.Init();
    EXPECT_EQ(ReadSet(kRules + "// dated entries until 2040\r\n").datedUntil, 2040);
    HolidayClass reset = ReadSet(kRules + "// dated entries until 2040\r\n");
    reset.Init();
    EXPECT_EQ(reset.datedUntil, 0);
}

TEST_F(HolidayHorizonTest, ThePlanPastTheLastDatedYearIsToldInWords) {
    const HolidayClass dated = ReadSet(kRules + "// dated entries until 2051\r\n");
    const HolidayClass rulesOnly = ReadSet(kRules);
    const std::string words = "The holiday set Canada lists its moving holidays only until 2051: "
                              "days after that may be laid on holidays.";
    EXPECT_EQ(HolidayHorizonWarning("Canada", dated, 2052), words);
    EXPECT_EQ(HolidayHorizonWarning("Canada", dated, 2051), "");
    EXPECT_EQ(HolidayHorizonWarning("Canada", dated, 0), "");
    EXPECT_EQ(HolidayHorizonWarning("Clinic", rulesOnly, 2099), "");
}

TEST_F(HolidayHorizonTest, TheLastYearOfThePlanIsThatOfItsLatestIncludedCourse) {
    for (const char* zone : {"UTC", "Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        const ScopedTimeZone scoped(zone);
        SCOPED_TRACE(zone);
        Plan plan;
        for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
            plan.courses[slot] = MakeCourse();
            plan.courses[slot].startDate = MakeDate(2050, 1, 3);
        }
        EXPECT_EQ(LastYearOfCourses(plan), 0);
        // Five fractions from Mon 26 Dec 2050 end on Fri 30 Dec 2050; six reach Mon 2 Jan 2051.
        RegimenClass& course = plan.courses[2];
        course.include = true;
        course.startDate = MakeDate(2050, 12, 26);
        course.numFractions = 5;
        course.numDays = CalcFractionDates(course);
        course.endDate = DateTime(CourseLastDay(course));
        EXPECT_EQ(LastYearOfCourses(plan), 2050);
        course.numFractions = 6;
        course.numDays = CalcFractionDates(course);
        course.endDate = DateTime(CourseLastDay(course));
        EXPECT_EQ(LastYearOfCourses(plan), 2051);
        // A course left out of the plan counts for nothing.
        plan.courses[5].endDate = MakeDate(2060, 6, 1);
        EXPECT_EQ(LastYearOfCourses(plan), 2051);
    }
}

// --- A plan laid again on opening ----------------------------------------------------------------

// Course 1 of three fractions from Thu 1 Jul 2027 saved when it ended on Mon 5 Jul (a set without
// the observed Independence Day), laid now under one that closes Mon 5 Jul.
class MovedCourseDatesTest : public HolidayHorizonTest {
protected:
    void SetUp() override {
        HolidayHorizonTest::SetUp();
        observed = ReadSet(kRules + "0\t7\t4\t0\t1\tIndependence Day\t\r\n" +
                           "2027\t7\t5\t0\t1\tIndependence Day (observed)\t\r\n");
    }
    // Lays the plan's included courses under set, as opening does.
    static void Lay(Plan& plan, const HolidayClass& set) {
        gHolidays = set;
        for (RegimenClass& course : plan.courses) {
            course.numDays = CalcFractionDates(course);
            course.endDate = DateTime(CourseLastDay(course));
        }
    }
    static Plan ThreeFractionsFrom(int year, int month, int day) {
        Plan plan;
        for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
            plan.courses[slot] = MakeCourse();
            plan.courses[slot].startDate = MakeDate(year, month, day);
            plan.courses[slot].numFractions = 3;
        }
        plan.courses[0].include = true;
        return plan;
    }
    HolidayClass observed;
};

TEST_F(MovedCourseDatesTest, ACourseEndingLaterNamesTheDayTheSetNowCloses) {
    for (const char* zone : {"UTC", "America/Los_Angeles", "Pacific/Kiritimati", "Asia/Kolkata"}) {
        const ScopedTimeZone scoped(zone);
        SCOPED_TRACE(zone);
        Plan plan = ThreeFractionsFrom(2027, 7, 1);
        Lay(plan, ReadSet(kRules));
        const SavedCourseDates saved = SavedCourseDates::Of(plan);
        ASSERT_EQ(Ymd(plan.courses[0].endDate.SecondsFrom1970()), "2027-07-05");
        Lay(plan, observed);
        EXPECT_EQ(MovedCourseDatesNotice(saved, plan, "USA", observed),
                  "Course #1 now ends Tue 6 Jul 2027, not Mon 5 Jul 2027: the holiday set USA "
                  "closes 5 Jul 2027.\n"
                  "The plan is marked changed: save it to keep the new dates.");
        // Laid again under the same set, nothing moved and nothing is said.
        const SavedCourseDates again = SavedCourseDates::Of(plan);
        Lay(plan, observed);
        EXPECT_EQ(MovedCourseDatesNotice(again, plan, "USA", observed), "");
    }
}

TEST_F(MovedCourseDatesTest, EveryMovedCourseIsNamedInOneNoticeAndCoursesLeftOutAreNot) {
    Plan plan = ThreeFractionsFrom(2027, 7, 1);
    plan.courses[3].include = true;
    plan.courses[3].startDate = MakeDate(2027, 7, 2);
    Lay(plan, observed);
    const SavedCourseDates saved = SavedCourseDates::Of(plan);
    // The set edited since: the observed day gone again, and a course moved by hand.
    Lay(plan, ReadSet(kRules));
    plan.courses[5].numFractions = 9; // left out of the plan
    plan.courses[5].endDate = MakeDate(2027, 7, 30);
    EXPECT_EQ(MovedCourseDatesNotice(saved, plan, "Clinic", ReadSet(kRules)),
              "Course #1 now ends Mon 5 Jul 2027, not Tue 6 Jul 2027: the holiday set Clinic now "
              "keeps open a day it closed when the plan was saved.\n"
              "Course #4 now ends Tue 6 Jul 2027, not Wed 7 Jul 2027: the holiday set Clinic now "
              "keeps open a day it closed when the plan was saved.\n"
              "The plan is marked changed: save it to keep the new dates.");
}

// A plan written without laying its courses (its end the start's default, its days those of a
// course of 40) holds no days to compare: nothing is said of it.
TEST_F(MovedCourseDatesTest, ACourseSavedWithoutItsDaysLaidIsNotTold) {
    Plan plan = ThreeFractionsFrom(2027, 7, 1);
    plan.courses[0].numDays = 40;
    plan.courses[0].endDate = plan.courses[0].startDate;
    const SavedCourseDates saved = SavedCourseDates::Of(plan);
    EXPECT_FALSE(saved.courses[0].laid);
    Lay(plan, observed);
    EXPECT_EQ(MovedCourseDatesNotice(saved, plan, "USA", observed), "");
    // One fraction laid on its start day is laid all the same.
    Plan one = ThreeFractionsFrom(2027, 7, 2);
    one.courses[0].numFractions = 1;
    Lay(one, ReadSet(kRules));
    EXPECT_TRUE(SavedCourseDates::Of(one).courses[0].laid);
}

TEST_F(MovedCourseDatesTest, AStartOnAnotherDayIsToldWithItsEnd) {
    Plan plan = ThreeFractionsFrom(2027, 7, 1);
    Lay(plan, observed);
    SavedCourseDates saved = SavedCourseDates::Of(plan);
    // Saved a day earlier than it lies now: Wed 30 Jun to Mon 5 Jul.
    saved.courses[0].start = Noon(2027, 6, 30);
    saved.courses[0].end = Noon(2027, 7, 5);
    EXPECT_EQ(MovedCourseDatesNotice(saved, plan, "USA", observed),
              "Course #1 now starts Thu 1 Jul 2027, not Wed 30 Jun 2027, and ends Tue 6 Jul "
              "2027, not Mon 5 Jul 2027: its days are laid under the holiday set USA as it is "
              "now.\n"
              "The plan is marked changed: save it to keep the new dates.");
}

} // namespace
