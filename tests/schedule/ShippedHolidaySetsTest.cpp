#include "ScheduleTestSupport.h"

#include "engine/FractionDates.h"
#include "settings/PrefsClass.h"
#include "state/DayStatus.h"
#include "state/HolidaysFile.h"

#include <string>
#include <vector>

// The shipped holiday sets close the clinic on the weekday a weekend holiday is observed (their
// rules of every year are HolidaysFileTest's). The dates below are listed by hand from a wall
// calendar, not from the sets themselves.

namespace {

struct ObservedDay {
    int year, month, day;
    const char* why;
};

// United States: Saturday holidays on the Friday before, Sunday ones on the Monday after.
const std::vector<ObservedDay> kUsaObserved = {
    {2026, 7, 3, "Sat 4 Jul 2026"},    {2027, 6, 18, "Sat 19 Jun 2027"},
    {2027, 7, 5, "Sun 4 Jul 2027"},    {2027, 12, 24, "Sat 25 Dec 2027"},
    {2027, 12, 31, "Sat 1 Jan 2028"},  {2028, 11, 10, "Sat 11 Nov 2028"},
    {2029, 11, 12, "Sun 11 Nov 2029"}, {2032, 6, 18, "Sat 19 Jun 2032"},
    {2032, 7, 5, "Sun 4 Jul 2032"},    {2032, 12, 24, "Sat 25 Dec 2032"},
    {2032, 12, 31, "Sat 1 Jan 2033"},  {2033, 6, 20, "Sun 19 Jun 2033"},
    {2033, 12, 26, "Sun 25 Dec 2033"}, {2034, 1, 2, "Sun 1 Jan 2034"},
    {2034, 11, 10, "Sat 11 Nov 2034"}, {2035, 11, 12, "Sun 11 Nov 2035"},
};

// Canada: weekend holidays on the Monday after, the Tuesday when Monday is a holiday too.
const std::vector<ObservedDay> kCanadaObserved = {
    {2026, 12, 28, "Boxing Day, Sat 26 Dec 2026"},
    {2027, 12, 27, "Christmas, Sat 25 Dec 2027"},
    {2027, 12, 28, "Boxing Day, Sun 26 Dec 2027"},
    {2028, 1, 3, "Sat 1 Jan 2028"},
    {2028, 7, 3, "Canada Day, Sat 1 Jul 2028"},
    {2028, 10, 2, "Sat 30 Sep 2028"},
    {2028, 11, 13, "Sat 11 Nov 2028"},
    {2029, 7, 2, "Canada Day, Sun 1 Jul 2029"},
    {2029, 10, 1, "Sun 30 Sep 2029"},
    {2029, 11, 12, "Sun 11 Nov 2029"},
    {2032, 12, 27, "Christmas, Sat 25 Dec 2032"},
    {2032, 12, 28, "Boxing Day, Sun 26 Dec 2032"},
    {2033, 1, 3, "Sat 1 Jan 2033"},
    {2033, 12, 27, "Christmas, Sun 25 Dec 2033; Mon 26 is Boxing Day"},
    {2034, 1, 2, "Sun 1 Jan 2034"},
    {2034, 7, 3, "Canada Day, Sat 1 Jul 2034"},
    {2034, 10, 2, "Sat 30 Sep 2034"},
    {2034, 11, 13, "Sat 11 Nov 2034"},
    {2035, 7, 2, "Canada Day, Sun 1 Jul 2035"},
    {2035, 10, 1, "Sun 30 Sep 2035"},
    {2035, 11, 12, "Sun 11 Nov 2035"},
};

class ShippedHolidaySetsTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    }
    // Every weekday of 2026 to 2036 the set closes that no rule of its own closes, that is the
    // days it closes only by a dated entry.
    static std::vector<std::string> DatedClosures() {
        const RegimenClass course = MakeCourse("-xxxxx-");
        HolidayClass rulesOnly = gHolidays;
        std::erase_if(rulesOnly.dateList, [](const MyDateClass& entry) { return entry.year != 0; });
        std::vector<std::string> days;
        for (double day = Noon(2026, 1, 1); day <= Noon(2036, 12, 31); day += 86400) {
            const DateTime date(day);
            const HolidayClass all = gHolidays;
            if (GetDayStatus(course, date) != 1) {
                continue;
            }
            gHolidays = rulesOnly;
            const bool byRule = GetDayStatus(course, date) == 1;
            gHolidays = all;
            if (!byRule) {
                days.push_back(Ymd(day));
            }
        }
        return days;
    }
    static std::vector<std::string> Listed(const std::vector<ObservedDay>& list) {
        std::vector<std::string> days;
        for (const ObservedDay& entry : list) {
            days.push_back(Ymd(Noon(entry.year, entry.month, entry.day)));
        }
        return days;
    }
};

TEST_F(ShippedHolidaySetsTest, UsaClosesTheObservedDaysAndNoOthers) {
    ASSERT_TRUE(LoadHolidays("USA"));
    EXPECT_EQ(DatedClosures(), Listed(kUsaObserved));
}

TEST_F(ShippedHolidaySetsTest, CanadaClosesTheObservedDaysAndNoOthers) {
    ASSERT_TRUE(LoadHolidays("Canada"));
    // Good Friday and Victoria Day are dated entries of their own; leave them out here.
    std::vector<std::string> closures = DatedClosures();
    std::erase_if(closures, [](const std::string& day) {
        const int month = std::stoi(day.substr(5, 2));
        return month == 3 || month == 4 || month == 5;
    });
    EXPECT_EQ(closures, Listed(kCanadaObserved));
}

TEST_F(ShippedHolidaySetsTest, ACourseAcrossIndependenceDay2027SkipsTheObservedMonday) {
    ASSERT_TRUE(LoadHolidays("USA"));
    // Thursday 1 July 2027, five fractions: Thu 1, Fri 2, (Sun 4 observed on Mon 5), Tue 6 ...
    RegimenClass course = MakeCourse("-xxxxx-");
    course.startDate = DateTime(Noon(2027, 7, 1));
    course.numFractions = 5;
    CalcFractionDates(course);
    std::vector<std::string> dates;
    for (int slot = 1; slot <= 5; ++slot) {
        dates.push_back(Ymd(course.fractionDate[slot]));
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"2027-07-01", "2027-07-02", "2027-07-06",
                                               "2027-07-07", "2027-07-08"}));
}

} // namespace
