// How often the schedule converts local time through the C library, and that what it keeps of
// those conversions never outlives the time zone, the holidays or the course it was made for.
// mktime re-reads the zone's file at every call, so this program counts its calls: the
// definition below stands in for the C library's and hands every call on to it.

#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "engine/FractionDates.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "settings/PrefsClass.h"
#include "state/DayStatus.h"
#include "state/HolidaysFile.h"
#include "state/LocalDay.h"

#include <dlfcn.h>

#include <atomic>
#include <ctime>
#include <string>
#include <vector>

namespace {

std::atomic<long> gMktimeCalls{0};

} // namespace

extern "C" time_t mktime(struct tm* parts) noexcept {
    using Real = time_t (*)(struct tm*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "mktime"));
    ++gMktimeCalls;
    return real(parts);
}

namespace {

// Noon of the instant's local day as the program always worked it out: the local midnight of
// its day, then twelve wall-clock hours later, converted by the C library each time.
double ConvertedNoon(double seconds) {
    const DateTime instant(seconds);
    return (DateTime::FromLocal(instant.Year(), instant.Month(), instant.Day()) + kMidnightToNoon)
        .SecondsFrom1970();
}

// Zones with daylight saving in either hemisphere, a half-hour change, a change at midnight
// (the local midnight of the first summer day does not exist), Samoa's skipped day (30 December
// 2011) and a zone without changes; some as rules of their own, needing no zone files.
const char* const kZones[] = {"America/New_York",
                              "Europe/London",
                              "Australia/Lord_Howe",
                              "America/Sao_Paulo",
                              "Pacific/Apia",
                              "UTC",
                              "EST5EDT,M3.2.0,M11.1.0",
                              "<-03>3<-02>,M10.3.0/0,M2.3.0/0",
                              "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"};

using ZoneConversions = ScheduleTest;

TEST_F(ZoneConversions, TheNoonOfADayIsConvertedOncePerZone) {
    ScopedTimeZone zone("America/New_York");
    const double first = Noon(2024, 2, 20);
    std::vector<double> expected;
    for (int day = 0; day < 60; ++day) { // across the change of 10 March
        expected.push_back(ConvertedNoon(first + day * 86400.0));
        EXPECT_EQ(GetNoonOf(first + day * 86400.0).SecondsFrom1970(), expected.back());
    }
    gMktimeCalls = 0;
    for (int day = 0; day < 60; ++day) {
        // Early morning and late evening of the same days: the same noons.
        EXPECT_EQ(GetNoonOf(expected[day] - 11 * 3600.0).SecondsFrom1970(), expected[day]);
        EXPECT_EQ(GetNoonOf(expected[day] + 11 * 3600.0).SecondsFrom1970(), expected[day]);
    }
    EXPECT_EQ(gMktimeCalls, 0);
}

TEST_F(ZoneConversions, AnUnchangedPlanIsEvaluatedWithoutConvertingLocalTime) {
    ScopedTimeZone zone("Europe/London");
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    ASSERT_TRUE(LoadHolidays("USA"));
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.numFractions = 30;
        course.startDate = DateTime(Noon(2025, 1, 6) + slot * 42 * 86400.0);
    }
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    const double acute = gPlan.totalAcuteBED;
    gMktimeCalls = 0;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(gMktimeCalls, 0);
    EXPECT_EQ(gPlan.totalAcuteBED, acute);
}

// The noons kept for one zone are never served in another: zones taken in turn, and each
// again after the others, give the noons the C library gives for every hour of two years.
TEST_F(ZoneConversions, NoonsFollowTheZoneInForce) {
    for (int round = 0; round < 2; ++round) {
        for (const char* name : kZones) {
            ScopedTimeZone zone(name);
            const double from = ConvertedNoon(DateTime::FromLocal(2011, 1, 1).SecondsFrom1970());
            for (double t = from; t < from + 730 * 86400.0; t += 3 * 3600.0 + 7) {
                const double noon = GetNoonOf(t).SecondsFrom1970();
                ASSERT_EQ(noon, ConvertedNoon(t)) << name << " at " << t;
            }
            // The weekday of a noon is the one the C library reads.
            for (double t = from; t < from + 60 * 86400.0; t += 86400.0) {
                ASSERT_EQ(LocalDay::Of(t).weekday, DateTime(t).DayOfWeek()) << name;
            }
        }
    }
}

RegimenClass& PlanCourse(int slot) {
    return gPlan.courses[static_cast<std::size_t>(slot)];
}

std::vector<std::string> Dates(const RegimenClass& course) {
    std::vector<std::string> dates;
    for (std::size_t slot = 1; slot < 200 && course.fractionDate[slot] != 0; ++slot) {
        dates.push_back(Ymd(course.fractionDate[slot]));
    }
    return dates;
}

class LaidDatesTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& course = PlanCourse(slot);
            course = MakeCourse();
            course.include = true;
            course.numFractions = 5;
            // Mondays a week apart from 2 December 2024.
            course.startDate = DateTime(Noon(2024, 12, 2) + slot * 7 * 86400.0);
        }
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    }
    ScopedTimeZone zone{"America/New_York"};
};

TEST_F(LaidDatesTest, OnlyTheEditedCourseIsLaidAgain) {
    const int64_t before = FractionDateLayings();
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before);

    PlanCourse(3).numFractions = 7; // from Monday 23 December: 25 December is no holiday here
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 1);
    EXPECT_EQ(Dates(PlanCourse(3)),
              (std::vector<std::string>{"2024-12-23", "2024-12-24", "2024-12-25", "2024-12-26",
                                        "2024-12-27", "2024-12-30", "2024-12-31"}));
    EXPECT_EQ(PlanCourse(3).numDays, 9);

    // Back to what it was: its earlier dates, found again.
    PlanCourse(3).numFractions = 5;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 1);
    EXPECT_EQ(Dates(PlanCourse(3)).back(), "2024-12-27");
}

TEST_F(LaidDatesTest, ANewHolidayOrClosedDateLaysEveryCourseAgain) {
    const int64_t before = FractionDateLayings();
    gHolidays.dateList.push_back(Entry(0, 12, 25, MyDateClass::kFixedDate, MyDateClass::kClosed));
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 8);
    EXPECT_EQ(Dates(PlanCourse(3)),
              (std::vector<std::string>{"2024-12-23", "2024-12-24", "2024-12-26", "2024-12-27",
                                        "2024-12-30"}));

    gPlanHolidays.dateList.push_back(
        Entry(2024, 12, 30, MyDateClass::kSpecificDate, MyDateClass::kClosed));
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 16);
    EXPECT_EQ(Dates(PlanCourse(3)).back(), "2024-12-31");

    // The same entry switched off is a change too.
    gHolidays.dateList.back().enabled = MyDateClass::kOff;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 24);
    EXPECT_EQ(Dates(PlanCourse(3))[2], "2024-12-25");
}

TEST_F(LaidDatesTest, AnotherTimeZoneLaysEveryCourseAgainInItsOwnDays) {
    const int64_t before = FractionDateLayings();
    const std::vector<std::string> dates = Dates(PlanCourse(2));
    {
        ScopedTimeZone tokyo("Asia/Tokyo");
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        EXPECT_EQ(FractionDateLayings(), before + 8);
        // Noon in New York is two in the morning of the next day in Tokyo.
        EXPECT_EQ(Dates(PlanCourse(2)).front(), "2024-12-17");
    }
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(FractionDateLayings(), before + 16);
    EXPECT_EQ(Dates(PlanCourse(2)), dates);
}

// A course whose slots were written some other way since its dates were laid gets its own
// dates back when it is laid from the same schedule again: copied over by another course, laid
// as an implant, set to its defaults.
TEST_F(LaidDatesTest, DatesFoundLaidReplaceWhateverTheCourseHeldSince) {
    const std::vector<std::string> own = Dates(PlanCourse(3));
    const DateTime start = PlanCourse(3).startDate;
    ASSERT_EQ(own.front(), "2024-12-23");

    PlanCourse(5).Copy(PlanCourse(3), true); // course 6's dates, from 6 January 2025
    EXPECT_EQ(Dates(PlanCourse(3)).front(), "2025-01-06");
    PlanCourse(3).startDate = start;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(Dates(PlanCourse(3)), own) << "after a copy of another course";

    PlanCourse(3).type = CourseType::LDR; // an implant's days: 23 December only
    PlanCourse(3).time = 24;
    PlanCourse(3).numFractions = 1;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(Dates(PlanCourse(3)), std::vector<std::string>{"2024-12-23"});
    PlanCourse(3).type = CourseType::EBRT;
    PlanCourse(3).numFractions = 5;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(Dates(PlanCourse(3)), own) << "after an implant's days";

    RegimenClass& course = PlanCourse(3);
    course.Init(3, CourseStart::Defaults(3));
    SetWeek(course, "-xxxxx-");
    course.TxDaysPerWk = 5;
    course.include = true;
    course.numFractions = 5;
    course.startDate = start;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(Dates(course), own) << "after the defaults";

    // A copy of the plan evaluates to the same dates as the plan.
    Plan copy = gPlan;
    RecalculatePlanCourses(copy, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(Dates(copy.courses[3]), own);
}

// An evaluation reads every date in one zone: the TZ variable once, however many courses and
// days it looks at.
TEST_F(LaidDatesTest, AnEvaluationReadsTheTimeZoneOnce) {
    const int64_t before = LocalDay::ZoneReadings();
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(LocalDay::ZoneReadings(), before + 1);
    PlanCourse(2).numFractions = 9;
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    EXPECT_EQ(LocalDay::ZoneReadings(), before + 2);
}

// Rules looked up by month give every day the status a walk over the whole list gives.
TEST_F(ZoneConversions, HolidaysLookedUpByMonthMatchTheWholeList) {
    ScopedTimeZone zone("America/Chicago");
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    for (const char* set : {"USA", "Canada"}) {
        ASSERT_TRUE(LoadHolidays(set));
        // Specific dates before and after the rules of their month, and an entry of no month.
        gHolidays.dateList.insert(
            gHolidays.dateList.begin(),
            Entry(2025, 7, 4, MyDateClass::kSpecificDate, MyDateClass::kOpen));
        gHolidays.dateList.push_back(
            Entry(2025, 11, 27, MyDateClass::kSpecificDate, MyDateClass::kOpen));
        gHolidays.dateList.push_back(
            Entry(0, 13, 1, MyDateClass::kFixedDate, MyDateClass::kClosed));
        gPlanHolidays.dateList = {Entry(2025, 12, 26, MyDateClass::kSpecificDate, 1)};
        RegimenClass course = MakeCourse("xxxxxxx", 7);
        for (double t = Noon(2024, 1, 1); t < Noon(2027, 1, 1); t += 86400.0) {
            const LocalDay day = LocalDay::Of(t);
            const int32_t walked = GetDayStatusOfDay(course, day);
            const ClinicHolidaysIndex index;
            ASSERT_EQ(GetDayStatusOfDay(course, day), walked) << set << " " << Ymd(t);
        }
    }
}

} // namespace
