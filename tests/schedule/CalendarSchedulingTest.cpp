#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/Implants.h"
#include "schedule/CalendarScheduling.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// June 2024: Sat 1, Sun 2, Mon 3 ... Fri 7, Sat 8, Sun 9, Mon 10.
struct StartCase {
    const char* what;
    int clickedDay; // June 2024
    std::string expected;
};

class StartOnDayTest : public ScheduleTest, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        SetUserHoliday(2024, 6, 4, true);                                          // Tue 4
        gHolidays.dateList.push_back(Entry(0, 6, 5, MyDateClass::kFixedDate, 1));  // Wed 5
        gHolidays.dateList.push_back(Entry(0, 6, 10, MyDateClass::kFixedDate, 2)); // Mon 10
    }
};

TEST_P(StartOnDayTest, MovesForwardToATreatmentDayAtNoon) {
    const StartCase& c = GetParam();
    RegimenClass course = MakeCourse("-xxxxx-");
    course.numFractions = 3;
    ASSERT_TRUE(StartCourseOnDay(course, DateTime(Noon(2024, 6, c.clickedDay) - 11 * 3600)));
    EXPECT_EQ(Ymd(course.startDate.SecondsFrom1970()), c.expected) << c.what;
    EXPECT_EQ(course.startDate.Hour(), 12) << c.what;
    EXPECT_EQ(course.fractionDate[1], course.startDate.SecondsFrom1970()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Days, StartOnDayTest,
    ::testing::Values(StartCase{"a treatment day stays", 3, "2024-06-03"},
                      StartCase{"Saturday goes to Monday", 1, "2024-06-03"},
                      StartCase{"a skip day goes to the next day", 4, "2024-06-06"},
                      StartCase{"a closed holiday after a skip day", 5, "2024-06-06"},
                      StartCase{"Saturday before an open holiday", 8, "2024-06-10"},
                      StartCase{"an open holiday stays", 10, "2024-06-10"}));

TEST_F(ScheduleTest, ValidateStartDateNeverMovesBackAndKeepsNoonAcrossTheClockChange) {
    ScopedTimeZone berlin("Europe/Berlin");
    // Sat 30 March 2024; clocks go forward on Sunday 31; Monday 1 April is Easter Monday here.
    gHolidays.dateList.push_back(Entry(2024, 4, 1, MyDateClass::kFixedDate, 1));
    RegimenClass course = MakeCourse("-xxxxx-");
    course.startDate = MakeDate(2024, 3, 30);
    ASSERT_TRUE(ValidateStartDate(course));
    EXPECT_EQ(Ymd(course.startDate.SecondsFrom1970()), "2024-04-02");
    EXPECT_EQ(course.startDate.Hour(), 12);
    EXPECT_EQ(course.startDate.Minute(), 0);
}

// Every Monday of every month closed: a Monday-only course can never start.
void CloseEveryMonday() {
    for (int month = 1; month <= 12; ++month) {
        for (int n = 1; n <= 5; ++n) {
            gHolidays.dateList.push_back(Entry(0, month, n, 2, 1));
        }
    }
}

TEST_F(ScheduleTest, AStartWithNoTreatmentDayAheadStaysAsItWas) {
    CloseEveryMonday();
    RegimenClass course = MakeCourse("-x-----", 1);
    course.numFractions = 2;
    course.startDate = MakeDate(2024, 6, 5);
    course.fractionDate[1] = 1234;
    EXPECT_FALSE(ValidateStartDate(course));
    EXPECT_EQ(Ymd(course.startDate.SecondsFrom1970()), "2024-06-05");
    EXPECT_FALSE(StartCourseOnDay(course, MakeDate(2024, 7, 1)));
    EXPECT_EQ(Ymd(course.startDate.SecondsFrom1970()), "2024-06-05");
    EXPECT_EQ(course.fractionDate[1], 1234) << "no fractions laid for a refused start";
}

// --- Sequencing --------------------------------------------------------------------------------

struct Slot {
    bool include;
    bool simulation;
    int32_t fractions;
    int32_t daysPerWeek;
    int startDay; // June 2024
};

void Fill(const std::vector<Slot>& slots) {
    for (std::size_t i = 0; i < 8; ++i) {
        RegimenClass& c = gPlan.courses[i];
        c = MakeCourse("-xxxxx-");
        c.include = false;
        if (i >= slots.size()) {
            continue;
        }
        const Slot& s = slots[i];
        c.include = s.include;
        c.simulation = s.simulation;
        c.numFractions = s.fractions;
        c.TxDaysPerWk = s.daysPerWeek;
        if (s.daysPerWeek > 5) {
            SetWeek(c, "xxxxxxx");
        }
        c.startDate = MakeDate(2024, 6, s.startDay);
        c.numDays = CalcFractionDates(c);
    }
}

std::string StartOf(int slot) {
    return Ymd(gPlan.courses[static_cast<std::size_t>(slot)].startDate.SecondsFrom1970());
}

struct SequenceCase {
    const char* what;
    std::vector<Slot> slots;
    std::vector<std::string> starts; // slots 0 to slots.size() - 1
};

class AutoSequenceTest : public ScheduleTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AutoSequenceTest, LaysCoursesOneAfterAnother) {
    const SequenceCase& c = GetParam();
    Fill(c.slots);
    EXPECT_TRUE(AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs)).empty());
    for (std::size_t i = 0; i < c.starts.size(); ++i) {
        EXPECT_EQ(StartOf(static_cast<int>(i)), c.starts[i]) << c.what << ", course " << i + 1;
        EXPECT_EQ(gPlan.courses[i].startDate.Hour(), 12) << c.what;
    }
}

// Course 1 from Mon 3 June, 5 fractions Mon-Fri: last day Fri 7, next Monday is 10 June.
INSTANTIATE_TEST_SUITE_P(
    Plans, AutoSequenceTest,
    ::testing::Values(
        SequenceCase{"two courses",
                     {{true, false, 5, 5, 3}, {true, false, 3, 5, 20}},
                     {"2024-06-03", "2024-06-10"}},
        SequenceCase{"an excluded course between keeps its dates",
                     {{true, false, 5, 5, 3}, {false, false, 3, 5, 20}, {true, false, 2, 5, 25}},
                     {"2024-06-03", "2024-06-20", "2024-06-10"}},
        SequenceCase{"a simulation is neither moved nor the previous course",
                     {{true, false, 5, 5, 3}, {true, true, 9, 5, 20}, {true, false, 2, 5, 25}},
                     {"2024-06-03", "2024-06-20", "2024-06-10"}},
        // 10 fractions Mon-Fri from 3 June end Fri 14; the third course follows the second.
        SequenceCase{"three in a row",
                     {{true, false, 5, 5, 3}, {true, false, 5, 5, 28}, {true, false, 1, 5, 1}},
                     {"2024-06-03", "2024-06-10", "2024-06-17"}},
        SequenceCase{"the first participant may be a later slot",
                     {{false, false, 5, 5, 3}, {true, false, 5, 5, 12}, {true, false, 1, 5, 1}},
                     {"2024-06-03", "2024-06-12", "2024-06-19"}},
        // Seven days a week from Mon 3: 5 fractions end Fri 7, the next day (Sat 8) is open for
        // a seven-day course.
        SequenceCase{"the previous course's own 7 days a week",
                     {{true, false, 5, 7, 3}, {true, false, 2, 7, 20}},
                     {"2024-06-03", "2024-06-08"}}));

TEST_F(ScheduleTest, SequencingUsesAtLeastFiveDaysAWeekOfThePreviousCourse) {
    // Previous course: 3 days a week, last day Wed 5 June. With its own 3-day pattern the next
    // day would be Fri 7 (Wed -> Fri jumps 2); with the 5-day pattern it is Thu 6.
    Fill({{true, false, 1, 3, 5}, {true, false, 2, 5, 20}});
    ASSERT_TRUE(AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs)).empty());
    EXPECT_EQ(StartOf(1), "2024-06-06");
}

// A low-dose-rate implant of a few hours on Tue 4 June ends on that day as the lists show it:
// the next course starts on Wed 5 June.
TEST_F(ScheduleTest, SequencingAfterADayCountOfZeroStartsTheNextDay) {
    Fill({{true, false, 1, 5, 4}, {true, false, 2, 5, 20}});
    gPlan.courses[0].numDays = 0;
    ASSERT_TRUE(AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs)).empty());
    EXPECT_EQ(StartOf(1), "2024-06-05");
}

TEST_F(ScheduleTest, SequencingIgnoresGapAndKeepsTheFirstCourse) {
    Fill({{true, false, 5, 5, 5}, {true, false, 2, 5, 20}});
    gPlan.courses[0].gap = 30;
    gPlan.courses[0].numDays = 3; // left by the last recalculation: last day Fri 7
    gPlan.courses[1].gap = 30;
    ASSERT_TRUE(AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs)).empty());
    EXPECT_EQ(StartOf(0), "2024-06-05");
    EXPECT_EQ(gPlan.courses[0].numDays, 3);
    EXPECT_EQ(StartOf(1), "2024-06-10");
    EXPECT_EQ(gPlan.courses[1].numDays, 2);
}

TEST_F(ScheduleTest, SequencingReportsACourseThatCannotBeLaidAndKeepsItsStart) {
    Fill({{true, false, 5, 5, 3}, {true, false, 2, 5, 20}, {true, false, 1, 5, 1}});
    CloseEveryMonday();
    SetWeek(gPlan.courses[1], "-x-----");
    gPlan.courses[1].startDate = MakeDate(2024, 6, 20);
    const std::vector<int32_t> unplaced =
        AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs));
    ASSERT_EQ(unplaced, std::vector<int32_t>{1});
    EXPECT_EQ(StartOf(1), "2024-06-20");
}

// A permanent implant is laid over its whole life, and the course after it starts after that.
// 17 December 2026 is a Thursday; the clinic is closed on Fri 25 December and Fri 1 January.
// Course 1, 5 x 200 cGy: Thu 17, Fri 18, Mon 21, Tue 22, Wed 23 December. An I-125 implant
// (half-life 1425.6 h = 59.4 days) lives 1.44 x 59.4 = 85.536, 86 days: Thu 24 December 2026 to
// 24 December + 85 = Fri 19 March 2027 (7 + 31 + 28 + 19 = 85). Course 3, 30 x 200 cGy, starts on
// the first treatment day after it, Mon 22 March. (Laid as its 30 fractions on weekdays, the
// implant would end on Fri 5 February and course 3 start on Mon 8 February, inside it.)
TEST_F(ScheduleTest, SequencingAfterAPermanentImplantStartsAfterItsWholeLife) {
    for (auto [month, day] : {std::pair{12, 25}, std::pair{1, 1}}) {
        gHolidays.dateList.push_back(Entry(0, month, day, MyDateClass::kFixedDate, 1));
    }
    Fill({{true, false, 5, 5, 1}, {true, false, 30, 5, 1}, {true, false, 30, 5, 1}});
    for (RegimenClass& course : gPlan.courses) {
        course.startDate = MakeDate(2026, 12, 17);
    }
    gPlan.courses[0].RxFrac = 200;
    gPlan.courses[0].numDays = CalcFractionDates(gPlan.courses[0]);
    ASSERT_EQ(gPlan.courses[0].numDays, 7); // Thu 17 to Wed 23 December
    RegimenClass& implant = gPlan.courses[1];
    implant.type = CourseType::Perm;
    implant.isotope = 125;
    implant.doseRate = 7;
    gPlan.courses[2].RxFrac = 200;

    ASSERT_TRUE(AutoSequenceCourses(gPlan.courses, UserRadionuclideOf(gPrefs)).empty());
    EXPECT_EQ(StartOf(1), "2026-12-24");
    EXPECT_EQ(implant.numDays, 86);
    EXPECT_EQ(Ymd(CourseLastDay(implant)), "2027-03-19");
    EXPECT_EQ(StartOf(2), "2027-03-22");
}

// --- Treatment week and fraction steps ---------------------------------------------------------

TEST_F(ScheduleTest, WeekEditsChangeOnlyTheirOwnSetting) {
    // The clinic's week, which a week left empty takes: Sunday to Thursday.
    const std::array<bool, 7> clinicWeek = {true, true, true, true, true, false, false};
    RegimenClass course = MakeCourse("-xxxxx-", 5);
    course.numFractions = 4;
    course.startDate = MakeDate(2024, 6, 3);

    ApplyDaysPerWeek(course, 2);
    EXPECT_EQ(course.TxDaysPerWk, 2);
    EXPECT_EQ(course.numEnabledDays, 5) << "days per week leave the weekdays";
    // Two days a week from Mon 3: Mon 3, Thu 6, Mon 10, Thu 13 -> 11 days.
    EXPECT_EQ(course.numDays, 11);
    ApplyDaysPerWeek(course, 12);
    EXPECT_EQ(course.TxDaysPerWk, 7);

    SetTreatmentWeekday(course, 1, false, clinicWeek);
    EXPECT_FALSE(course.dayEnabled[1]);
    EXPECT_EQ(course.TxDaysPerWk, 7) << "a weekday leaves the days per week";
    SetTreatmentWeekday(course, 9, false, clinicWeek); // no such weekday
    EXPECT_EQ(course.numEnabledDays, 4);

    RegimenClass single = MakeCourse("---x---", 1);
    SetTreatmentWeekday(single, 3, false, clinicWeek);
    EXPECT_EQ(single.numEnabledDays, 5) << "an empty week takes the clinic's week";
    EXPECT_TRUE(single.dayEnabled[0]);
    EXPECT_FALSE(single.dayEnabled[5]);
    EXPECT_EQ(single.TxDaysPerWk, 1);
}

TEST_F(ScheduleTest, TwiceDailyLaysTwoFractionsADay) {
    RegimenClass course = MakeCourse("-xxxxx-", 5);
    course.numFractions = 4;
    course.startDate = MakeDate(2024, 6, 3);
    course.numDays = CalcFractionDates(course);
    EXPECT_EQ(course.numDays, 4);
    SetTwiceDaily(course, true);
    EXPECT_TRUE(course.BID);
    EXPECT_EQ(course.numDays, 2);
    EXPECT_EQ(course.fractionDate[1], course.fractionDate[2]);
}

TEST(CalendarFractionSteps, StepAndStopAtTheBounds) {
    struct Case {
        int32_t count;
        bool up;
        bool control;
        int32_t expected;
    };
    for (const Case& c :
         {Case{3, false, true, 0}, Case{3, false, false, 2}, Case{0, false, false, 0},
          Case{997, true, true, kMaxFractions}, Case{999, true, false, 999},
          Case{25, true, false, 26}, Case{25, true, true, 30}}) {
        EXPECT_EQ(SteppedFractionCount(c.count, c.up, c.control), c.expected)
            << c.count << (c.up ? " up" : " down") << (c.control ? " with Control" : "");
    }
}

} // namespace
