#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "engine/CourseEvaluation.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/Implants.h"
#include "engine/Repopulation.h"
#include "settings/PrefsClass.h"
#include "state/HolidaysFile.h"
#include "state/NextTreatmentDay.h"
#include "support/UserRadionuclides.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The slot after the last fraction's: never a date.
constexpr std::size_t kLastSlot = RegimenClass::kFractionDateSlots - 1;

// The dates of the filled slots from 1, as "YYYY-MM-DD".
std::vector<std::string> SlotDates(const RegimenClass& course) {
    std::vector<std::string> dates;
    for (std::size_t slot = 1; slot < kLastSlot && course.fractionDate[slot] != 0; ++slot) {
        dates.push_back(Ymd(course.fractionDate[slot]));
    }
    return dates;
}

RegimenClass CourseFrom(double start, int32_t fractions, const std::string& week = "-xxxxx-",
                        int32_t daysPerWeek = 5, bool bid = false) {
    RegimenClass course = MakeCourse(week, daysPerWeek);
    course.startDate = DateTime(start);
    course.numFractions = fractions;
    course.BID = bid;
    return course;
}

using FractionDatesTest = ScheduleTest;

TEST_F(FractionDatesTest, OneWeekAndTheNextMonday) {
    // Monday 3 June 2024, Monday to Friday, no holidays.
    RegimenClass course = CourseFrom(Noon(2024, 6, 3), 5);
    course.fractionDate[0] = 99;         // slot 0 is always cleared
    course.fractionDate[150] = 99;       // a stale date from an earlier, longer course
    course.fractionDate[kLastSlot] = 99; // the slot past the last fraction is never touched
    EXPECT_EQ(CalcFractionDates(course), 5);
    EXPECT_EQ(SlotDates(course), (std::vector<std::string>{"2024-06-03", "2024-06-04", "2024-06-05",
                                                           "2024-06-06", "2024-06-07"}));
    EXPECT_EQ(course.fractionDate[0], 0);
    EXPECT_EQ(course.fractionDate[150], 0);
    EXPECT_EQ(course.fractionDate[kLastSlot], 99);

    course.numFractions = 6;
    EXPECT_EQ(CalcFractionDates(course), 8); // Monday 3 to Monday 10
    EXPECT_EQ(Ymd(course.fractionDate[6]), "2024-06-10");
}

// Every fraction a course may hold has its date: 999 fractions Monday to Friday from Monday
// 3 June 2024, no holidays. Fraction 200 ends the 40th week, Monday 3 June 2024 + 39 weeks + 4
// days = 7 March 2025; fraction 201 is the Monday after, 10 March; fraction 999 is the fourth of
// week 200, Thursday 3 June 2024 + 199 weeks (1393 days) + 3 days = 30 March 2028, so the course
// spans 1393 + 4 days.
TEST_F(FractionDatesTest, EveryFractionUpToTheMostACourseHoldsHasItsDate) {
    RegimenClass course = CourseFrom(Noon(2024, 6, 3), kMaxFractions);
    EXPECT_EQ(CalcFractionDates(course), 1393 + 4);
    EXPECT_EQ(SlotDates(course).size(), static_cast<std::size_t>(kMaxFractions));
    EXPECT_EQ(Ymd(course.fractionDate[200]), "2025-03-07");
    EXPECT_EQ(Ymd(course.fractionDate[201]), "2025-03-10");
    EXPECT_EQ(Ymd(course.fractionDate[kMaxFractions]), "2028-03-30");
}

TEST_F(FractionDatesTest, TwiceDailyFillsTwoSlotsPerDate) {
    RegimenClass four = CourseFrom(Noon(2024, 6, 3), 4, "-xxxxx-", 5, true);
    EXPECT_EQ(CalcFractionDates(four), 2);
    EXPECT_EQ(SlotDates(four),
              (std::vector<std::string>{"2024-06-03", "2024-06-03", "2024-06-04", "2024-06-04"}));

    // An odd count: the third date fills slots 5 and 6.
    RegimenClass five = CourseFrom(Noon(2024, 6, 3), 5, "-xxxxx-", 5, true);
    EXPECT_EQ(CalcFractionDates(five), 3);
    EXPECT_EQ(SlotDates(five).size(), 6u);
    EXPECT_EQ(Ymd(five.fractionDate[5]), "2024-06-05");
    EXPECT_EQ(Ymd(five.fractionDate[6]), "2024-06-05");

    // Twice daily over a weekend: Thursday 6 to Tuesday 11 June, 8 fractions on 4 dates.
    RegimenClass weekend = CourseFrom(Noon(2024, 6, 6), 8, "-xxxxx-", 5, true);
    EXPECT_EQ(CalcFractionDates(weekend), 6);
    EXPECT_EQ(Ymd(weekend.fractionDate[8]), "2024-06-11");
}

TEST_F(FractionDatesTest, NoFractionsStillTakeTheStartDate) {
    for (int32_t fractions : {0, -3}) {
        RegimenClass course = CourseFrom(Noon(2024, 6, 3), fractions);
        EXPECT_EQ(CalcFractionDates(course), 1);
        EXPECT_EQ(SlotDates(course), std::vector<std::string>{"2024-06-03"});
        course.BID = true;
        EXPECT_EQ(CalcFractionDates(course), 1);
        EXPECT_EQ(SlotDates(course).size(), 2u);
    }
}

TEST_F(FractionDatesTest, ALongCourseKeepsEveryDateAndItsSpan) {
    // 250 fractions, 5 a week from a Monday: 50 whole weeks, the last on the Friday of the 50th:
    // 49 * 7 + 4 = 347 days after the start, span 348. Fraction 199 is the Thursday of week 40:
    // 39 * 7 + 3 = 276 days after the start.
    const double start = Noon(2024, 6, 3);
    RegimenClass course = CourseFrom(start, 250);
    course.fractionDate[200] = 7;
    course.fractionDate[251] = 7; // a stale date from an earlier, longer course
    EXPECT_EQ(CalcFractionDates(course), 348);
    EXPECT_EQ(SlotDates(course).size(), 250u);
    EXPECT_EQ(course.fractionDate[199], start + 276 * kScheduleSecondsPerDay);
    EXPECT_EQ(course.fractionDate[200], start + 277 * kScheduleSecondsPerDay);
    EXPECT_EQ(course.fractionDate[250], start + 347 * kScheduleSecondsPerDay);
    EXPECT_EQ(course.fractionDate[251], 0);
}

// A course whose dates are found laid holds those dates and no others, whatever its slots held:
// written by other code, or copied whole from a longer course. 5 fractions from Monday 3 June
// 2024, Monday to Friday, are slots 1 to 5 on 3 to 7 June, the start plus 0 to 4 days; every
// other date slot is 0 and the slot past the last fraction stays the course's own. A count too
// large for a hundred years, weekly, leaves every date slot 0.
TEST_F(FractionDatesTest, ACourseFoundLaidHoldsItsDatesAndNoOthers) {
    const double start = Noon(2024, 6, 3);
    std::vector<double> fiveDays(kLastSlot, 0.0);
    for (std::size_t slot = 1; slot <= 5; ++slot) {
        fiveDays[slot] = start + static_cast<double>(slot - 1) * kScheduleSecondsPerDay;
    }
    const std::vector<double> none(kLastSlot, 0.0);

    RegimenClass five = CourseFrom(start, 5);
    ASSERT_EQ(CalcFractionDates(five), 5);
    RegimenClass longer = CourseFrom(start, 250);
    ASSERT_EQ(CalcFractionDates(longer), 348);
    RegimenClass unscheduled = CourseFrom(start, 2'000'000'000, "x-----x", 1);
    ASSERT_EQ(CalcFractionDates(unscheduled), 1);
    const auto asUnscheduled = [&](RegimenClass& course) {
        course.numFractions = unscheduled.numFractions;
        SetWeek(course, "x-----x");
        course.TxDaysPerWk = 1;
    };

    struct Case {
        const char* what;
        std::function<void(RegimenClass&)> make;
        int32_t days;
        const std::vector<double>& dates;
    };
    const Case cases[] = {
        {"laid, then a later slot and a laid one written",
         [&](RegimenClass& c) {
             c = five;
             c.fractionDate[150] = 7;
             c.fractionDate[3] = 7;
         },
         5, fiveDays},
        {"laid, then slot 0 and the last fraction's slot written",
         [&](RegimenClass& c) {
             c = five;
             c.fractionDate[0] = 7;
             c.fractionDate[kMaxFractions] = 7;
         },
         5, fiveDays},
        {"every slot filled",
         [&](RegimenClass& c) {
             c = five;
             c.fractionDate.fill(7);
         },
         5, fiveDays},
        {"a whole copy of a longer course",
         [&](RegimenClass& c) {
             c = longer;
             c.numFractions = 5;
         },
         5, fiveDays},
        {"copied from a longer course by Copy",
         [&](RegimenClass& c) {
             longer.Copy(c, true);
             c.numFractions = 5;
         },
         5, fiveDays},
        {"a longer course made unscheduled",
         [&](RegimenClass& c) {
             c = longer;
             asUnscheduled(c);
         },
         1, none},
    };
    for (const Case& c : cases) {
        RegimenClass course = MakeCourse();
        c.make(course);
        course.fractionDate[kLastSlot] = 99;
        const int64_t layings = FractionDateLayings();
        EXPECT_EQ(CalcFractionDates(course), c.days) << c.what;
        EXPECT_EQ(FractionDateLayings(), layings) << c.what << ": the dates are found laid";
        EXPECT_EQ(std::vector<double>(course.fractionDate.begin(),
                                      course.fractionDate.begin() + kLastSlot),
                  c.dates)
            << c.what;
        EXPECT_EQ(course.fractionDate[kLastSlot], 99) << c.what;
        // Found laid again after the course it was left as was written past its dates.
        course.fractionDate[700] = 7;
        EXPECT_EQ(CalcFractionDates(course), c.days) << c.what;
        EXPECT_EQ(course.fractionDate[700], 0) << c.what;
        EXPECT_EQ(course.fractionDate[5], c.dates[5]) << c.what;
    }
}

// A course keeps the dates it was laid with only while they are the ones its key lays now. Five
// fractions from Monday 3 March 2031, Monday to Friday, are laid; then more courses than the
// remembered layings (32) are laid after it, the last of them six fractions from the same start,
// which takes the place where the five were kept. The first course, changed to six fractions,
// finds the six laid and holds them: Mon 3 to Fri 7 and Mon 10 March (8 days), not its five and a
// 0.
TEST_F(FractionDatesTest, ACourseWhoseLayingWasForgottenTakesTheDatesLaidSince) {
    const int64_t before = FractionDateLayings();
    RegimenClass five = CourseFrom(Noon(2031, 3, 3), 5);
    ASSERT_EQ(CalcFractionDates(five), 5);
    ASSERT_EQ(FractionDateLayings(), before + 1) << "the five are laid, not found";
    for (int32_t i = 0; i < 31; ++i) {
        RegimenClass other = CourseFrom(Noon(2032, 1, 5) + i * kScheduleSecondsPerDay, 1);
        CalcFractionDates(other);
    }
    RegimenClass six = CourseFrom(Noon(2031, 3, 3), 6);
    ASSERT_EQ(CalcFractionDates(six), 8);
    ASSERT_EQ(FractionDateLayings(), before + 33) << "every course after the five is laid";

    const int64_t layings = FractionDateLayings();
    five.numFractions = 6;
    EXPECT_EQ(CalcFractionDates(five), 8);
    EXPECT_EQ(FractionDateLayings(), layings) << "the six are found laid";
    EXPECT_EQ(SlotDates(five),
              (std::vector<std::string>{"2031-03-03", "2031-03-04", "2031-03-05", "2031-03-06",
                                        "2031-03-07", "2031-03-10"}));
    // The five were forgotten: laid again, they are five again.
    five.numFractions = 5;
    EXPECT_EQ(CalcFractionDates(five), 5);
    EXPECT_EQ(FractionDateLayings(), layings + 1);
    EXPECT_EQ(SlotDates(five).size(), 5u);
}

TEST_F(FractionDatesTest, ZeroDaysPerWeekIsStoredAsFive) {
    RegimenClass course = CourseFrom(Noon(2024, 6, 7), 2, "-xxxxx-", 0);
    EXPECT_EQ(CalcFractionDates(course), 4); // Friday 7 and Monday 10
    EXPECT_EQ(course.TxDaysPerWk, 5);
}

TEST_F(FractionDatesTest, StartOnAClosedDayIsStillTheFirstFraction) {
    gHolidays.dateList.push_back(Entry(0, 6, 3, MyDateClass::kFixedDate, MyDateClass::kClosed));
    RegimenClass holiday = CourseFrom(Noon(2024, 6, 3), 2);
    EXPECT_EQ(CalcFractionDates(holiday), 2);
    EXPECT_EQ(SlotDates(holiday), (std::vector<std::string>{"2024-06-03", "2024-06-04"}));

    RegimenClass saturday = CourseFrom(Noon(2024, 6, 8), 3);
    EXPECT_EQ(CalcFractionDates(saturday), 4);
    EXPECT_EQ(SlotDates(saturday),
              (std::vector<std::string>{"2024-06-08", "2024-06-10", "2024-06-11"}));
}

struct WeekCase {
    const char* week;
    int32_t daysPerWeek;
    int32_t span;
    const char* last;
};

class DaysPerWeekTest : public ScheduleTest, public ::testing::WithParamInterface<WeekCase> {};

// Ten fractions from Monday 3 June 2024, no holidays.
TEST_P(DaysPerWeekTest, TenFractions) {
    const WeekCase& c = GetParam();
    RegimenClass course = CourseFrom(Noon(2024, 6, 3), 10, c.week, c.daysPerWeek);
    EXPECT_EQ(CalcFractionDates(course), c.span) << c.daysPerWeek << " " << c.week;
    EXPECT_EQ(Ymd(course.fractionDate[10]), c.last);
    EXPECT_EQ(course.fractionDate[11], 0);
}

INSTANTIATE_TEST_SUITE_P(
    OneToSeven, DaysPerWeekTest,
    ::testing::Values(WeekCase{"-xxxxx-", 1, 64, "2024-08-05"}, // Mondays: 9 weeks on
                      WeekCase{"-xxxxx-", 2, 32, "2024-07-04"}, // Mon, Thu: 3 Jun to 4 Jul
                      WeekCase{"-xxxxx-", 3, 22, "2024-06-24"}, // Mon, Wed, Fri
                      WeekCase{"-xxxxx-", 4, 16, "2024-06-18"}, // Mon to Thu
                      WeekCase{"-xxxxx-", 5, 12, "2024-06-14"}, // Mon to Fri
                      WeekCase{"-xxxxx-", 6, 12, "2024-06-14"}, // only 5 days enabled
                      WeekCase{"xxxxxxx", 6, 11, "2024-06-13"}, // Mon to Sat
                      WeekCase{"xxxxxxx", 7, 10, "2024-06-12"}));

TEST_F(FractionDatesTest, UsaHolidaysCloseThanksgivingAndChristmas) {
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    ASSERT_TRUE(LoadHolidays("USA"));

    // Monday 25 November 2024; Thursday 28 is Thanksgiving.
    RegimenClass autumn = CourseFrom(Noon(2024, 11, 25), 10);
    EXPECT_EQ(CalcFractionDates(autumn), 15);
    EXPECT_EQ(SlotDates(autumn),
              (std::vector<std::string>{"2024-11-25", "2024-11-26", "2024-11-27", "2024-11-29",
                                        "2024-12-02", "2024-12-03", "2024-12-04", "2024-12-05",
                                        "2024-12-06", "2024-12-09"}));

    // Monday 23 December 2024, twice daily; Christmas Wednesday is closed.
    RegimenClass winter = CourseFrom(Noon(2024, 12, 23), 8, "-xxxxx-", 5, true);
    EXPECT_EQ(CalcFractionDates(winter), 5);
    EXPECT_EQ(Ymd(winter.fractionDate[5]), "2024-12-26");
    EXPECT_EQ(Ymd(winter.fractionDate[8]), "2024-12-27");

    // Twice a week across Independence Day: from Mon 1 Jul the jump of 3 lands on the closed
    // Thu 4 Jul, so Fri 5 Jul; from a Friday the jump is 4 days, to Tue 9 Jul (span 9).
    RegimenClass july = CourseFrom(Noon(2024, 7, 1), 3, "-xxxxx-", 2);
    EXPECT_EQ(CalcFractionDates(july), 9);
    EXPECT_EQ(SlotDates(july),
              (std::vector<std::string>{"2024-07-01", "2024-07-05", "2024-07-09"}));
}

TEST_F(FractionDatesTest, SkipDaysOfThePlanAreNotTreated) {
    gPlanHolidays.dateList.push_back(
        Entry(2024, 6, 4, MyDateClass::kSpecificDate, MyDateClass::kClosed));
    RegimenClass course = CourseFrom(Noon(2024, 6, 3), 3);
    course.include = true;
    EXPECT_EQ(CalcFractionDates(course), 4);
    EXPECT_EQ(SlotDates(course),
              (std::vector<std::string>{"2024-06-03", "2024-06-05", "2024-06-06"}));
}

// Monday 3 June 2024, 4 fractions Monday to Friday, Tuesday 4 June a skip day of the plan and
// Thursday 6 June a closed day of the clinic. In the plan: Mon 3, Wed 5, Fri 7, Mon 10 (8 days).
// Left out of the plan, the skip day does not count, the clinic's day does: Mon 3, Tue 4,
// Wed 5, Fri 7 (5 days); laid again after the other, each keeps its own dates.
TEST_F(FractionDatesTest, ACourseLeftOutOfThePlanIsNotMovedBySkipDays) {
    gPlanHolidays.dateList.push_back(
        Entry(2024, 6, 4, MyDateClass::kSpecificDate, MyDateClass::kClosed));
    gHolidays.dateList.push_back(Entry(0, 6, 6, MyDateClass::kFixedDate, MyDateClass::kClosed));
    struct Case {
        bool include;
        int32_t days;
        std::vector<std::string> dates;
    };
    const Case cases[] = {
        {true, 8, {"2024-06-03", "2024-06-05", "2024-06-07", "2024-06-10"}},
        {false, 5, {"2024-06-03", "2024-06-04", "2024-06-05", "2024-06-07"}},
        {true, 8, {"2024-06-03", "2024-06-05", "2024-06-07", "2024-06-10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include ? "in the plan" : "left out");
        RegimenClass course = CourseFrom(Noon(2024, 6, 3), 4);
        course.include = c.include;
        EXPECT_EQ(CalcFractionDates(course), c.days);
        EXPECT_EQ(SlotDates(course), c.dates);
    }
}

// An implant's days follow its own start, whatever an earlier course left in its slots. I-125
// (half-life 1425.6 h): 1.44 x 1425.6 / 24 = 85.536, 86 days, Monday 1 March 2027 to Tuesday
// 25 May 2027. Pd-103 (half-life 407.784 h): 1.44 x 407.784 / 24 = 24.467, 24 days, to 24 March.
// LDR, 2 implants of 72 h, 7 days apart: 2 x 3 + 7 = 13 days; in on days 0 to 2 and, 3 + 7 days
// after the start, 10 to 12. 3 implants of 30 h, 2 days apart: 3 x 1.25 + 2 x 2 = 7.75, 8 days;
// in at 0, 3.25 and 6.5 days for 1.25 days each: days 0-1, 3-4 and 6-7. One implant of no time:
// its start day alone.
TEST_F(FractionDatesTest, AnImplantsDaysFollowItsOwnStart) {
    struct Case {
        const char* name;
        CourseType type;
        int64_t isotope;
        int32_t implants;
        double hours;
        double daysBetween;
        int32_t numDays;
        std::vector<int> days; // from the start, day 0
    };
    std::vector<int> every86;
    for (int d = 0; d < 86; ++d) {
        every86.push_back(d);
    }
    std::vector<int> every24;
    for (int d = 0; d < 24; ++d) {
        every24.push_back(d);
    }
    const Case cases[] = {
        {"I-125 seeds", CourseType::Perm, IsotopeCode::I125, 30, 0, 14, 86, every86},
        {"Pd-103 seeds", CourseType::Perm, IsotopeCode::Pd103, 30, 0, 14, 24, every24},
        {"two LDR implants",
         CourseType::LDR,
         IsotopeCode::Ir192,
         2,
         72,
         7,
         13,
         {0, 1, 2, 10, 11, 12}},
        {"three LDR implants",
         CourseType::LDR,
         IsotopeCode::Ir192,
         3,
         30,
         2,
         8,
         {0, 1, 3, 4, 6, 7}},
        {"an LDR implant of no time", CourseType::LDR, IsotopeCode::Ir192, 1, 0, 14, 0, {0}},
    };
    const double start = Noon(2027, 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegimenClass course = CourseFrom(Noon(2027, 1, 4), 10);
        course.include = true;
        CalcFractionDates(course); // an external beam course's dates, left in the slots
        course.type = c.type;
        course.isotope = c.isotope;
        course.numFractions = c.implants;
        course.time = c.hours;
        course.Tgap = c.daysBetween;
        course.startDate = DateTime(start);
        UpdateNumDays(course, kNewUserRadionuclide);
        EXPECT_EQ(course.numDays, c.numDays);
        std::vector<std::string> expected;
        for (int d : c.days) {
            expected.push_back(Ymd(start + d * 86400.0));
        }
        EXPECT_EQ(SlotDates(course), expected);
        EXPECT_EQ(LastDateSlot(course), static_cast<int32_t>(c.days.size()));
    }
}

TEST_F(FractionDatesTest, AnImpossibleWeekLeavesTheCourseUnscheduled) {
    // Weekly at weekends; the second Saturday is closed and no Monday-to-Friday day is enabled.
    gHolidays.dateList.push_back(Entry(0, 6, 15, MyDateClass::kFixedDate, MyDateClass::kClosed));
    RegimenClass course = CourseFrom(Noon(2024, 6, 8), 4, "x-----x", 1);
    EXPECT_EQ(CalcFractionDates(course), 1);
    EXPECT_TRUE(SlotDates(course).empty());

    // A damaged record's count of fractions ends at the hundred-year bound, not in a hang.
    RegimenClass huge = CourseFrom(Noon(2024, 6, 3), 2'000'000'000, "x-----x", 1);
    EXPECT_EQ(CalcFractionDates(huge), 1);
    EXPECT_TRUE(SlotDates(huge).empty());
}

TEST_F(FractionDatesTest, SetTxDaysPerWkStoresAnyValue) {
    RegimenClass course = MakeCourse();
    for (int32_t value : {1, 7, 0, -2, 12}) {
        SetTxDaysPerWk(course, value);
        EXPECT_EQ(course.TxDaysPerWk, value);
    }
}

// The same course in zones with and without clock changes: same calendar dates, same span,
// same BED.
struct Season {
    int month;
    int day;
};

TEST_F(FractionDatesTest, ClockChangesLeaveDatesAndBedUnchanged) {
    gTissue.includeRepopulation = true;
    // Monday 4 March 2024 (spring: 10 March New York, 31 March Berlin) and Monday 21 October
    // 2024 (autumn: 27 October Berlin, 3 November New York), 30 fractions Monday to Friday:
    // six weeks, the last on the Friday of the sixth, 5 * 7 + 4 = 39 days on, span 40.
    for (const Season season : {Season{3, 4}, Season{10, 21}}) {
        std::vector<std::string> referenceDates;
        double referenceBED = 0;
        for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin"}) {
            ScopedTimeZone scoped(zone);
            RegimenClass course = CourseFrom(Noon(2024, season.month, season.day), 30);
            UpdateNumDays(course, kNewUserRadionuclide);
            EXPECT_EQ(course.numDays, 40) << zone;
            UpdateCourseCorrections(course, course.startDate.SecondsFrom1970(), gTissue, gPlan);
            CalcCourseBEDs(course, gTissue, UserRadionuclideOf(gPrefs), gPlan);
            const std::vector<std::string> dates = SlotDates(course);
            ASSERT_EQ(dates.size(), 30u) << zone;
            EXPECT_EQ(dates.back(), season.month == 3 ? "2024-04-12" : "2024-11-29") << zone;
            if (referenceDates.empty()) {
                referenceDates = dates;
                referenceBED = course.AcuteBED;
            } else {
                EXPECT_EQ(dates, referenceDates) << zone;
                EXPECT_DOUBLE_EQ(course.AcuteBED, referenceBED) << zone;
            }
        }
    }
}

class EarliestStartTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        for (RegimenClass& course : gPlan.courses) {
            course.include = false;
            course.simulation = false;
            course.planComplete = false;
            course.startDate = MakeDate(2030, 1, 1);
        }
    }
    static void Set(std::size_t slot, int day, bool include) {
        gPlan.courses[slot].startDate = DateTime(Noon(2024, 3, day) + 3600); // 13:00
        gPlan.courses[slot].include = include;
    }
};

TEST_F(EarliestStartTest, EarliestIncludedCourseAtNoon) {
    Set(3, 10, true);
    Set(5, 2, true);
    Set(6, 1, false);
    EXPECT_EQ(GetEarliestStart(gPlan, -1), Noon(2024, 3, 2));
    // Slot 5 left out.
    EXPECT_EQ(GetEarliestStart(gPlan, 5), Noon(2024, 3, 10));
    // A simulation or a completed course counts in neither pass.
    gPlan.courses[5].simulation = true;
    EXPECT_EQ(GetEarliestStart(gPlan, -1), Noon(2024, 3, 10));
    gPlan.courses[3].planComplete = true;
    // No included course qualifies: every course that is neither, included or not.
    EXPECT_EQ(GetEarliestStart(gPlan, -1), Noon(2024, 3, 1));
}

TEST_F(EarliestStartTest, TodayWhenNoCourseQualifies) {
    for (RegimenClass& course : gPlan.courses) {
        course.simulation = true;
    }
    gPlan.courses[8].simulation = false; // slot 8 holds no course and is never read
    gPlan.courses[8].startDate = MakeDate(2001, 1, 1);
    const double before = GetToday().SecondsFrom1970();
    const double earliest = GetEarliestStart(gPlan, -1);
    const double after = GetToday().SecondsFrom1970();
    EXPECT_TRUE(earliest == before || earliest == after);
}

} // namespace
