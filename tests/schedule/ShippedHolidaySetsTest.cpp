#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "base/CivilDays.h"
#include "engine/FractionDates.h"
#include "settings/PrefsClass.h"
#include "state/DayStatus.h"
#include "state/HolidaysFile.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

// The shipped holiday sets against the rules they follow, worked out here independently of the
// sets and of the script that writes their dated entries: every day of every year the sets
// claim, all twelve months. The rules: the every-year holidays, Good Friday (two days before
// Easter Sunday, by Gauss's computus, a different method from the script's), Victoria Day (the
// Monday before 25 May) and the observed days of holidays that fall on a weekend.

namespace {

struct Day {
    int year, month, day;
    auto operator<=>(const Day&) const = default;
};

int64_t Number(const Day& d) {
    return DaysFromCivil(d.year, d.month, d.day);
}

// 0 Sunday to 6 Saturday; 1 January 1970 was a Thursday.
int WeekdayOf(const Day& d) {
    return static_cast<int>(((Number(d) % 7) + 7 + 4) % 7);
}

Day Shifted(const Day& d, int days) {
    const int64_t target = Number(d) + days;
    Day day{d.year + (days > 0 ? 1 : -1), 1, 1};
    for (Day probe{d.year - 1, 1, 1}; probe.year <= d.year + 1; ++probe.year) {
        for (probe.month = 1; probe.month <= 12; ++probe.month) {
            const int64_t first = DaysFromCivil(probe.year, probe.month, 1);
            const int length = LocalDay::DaysInMonth(probe.year, probe.month);
            if (target >= first && target < first + length) {
                return {probe.year, probe.month, static_cast<int>(target - first + 1)};
            }
        }
    }
    return day;
}

// The n-th weekday (0 Sunday) of a month; n 5 the last one.
Day NthWeekday(int year, int month, int weekday, int n) {
    if (n == 5) {
        Day d{year, month, LocalDay::DaysInMonth(year, month)};
        while (WeekdayOf(d) != weekday) {
            --d.day;
        }
        return d;
    }
    Day d{year, month, 1};
    while (WeekdayOf(d) != weekday) {
        ++d.day;
    }
    d.day += 7 * (n - 1);
    return d;
}

// Easter Sunday by Gauss's algorithm for the Gregorian calendar, with its two exceptions.
Day Easter(int y) {
    const int a = y % 19, b = y % 4, c = y % 7, k = y / 100;
    const int p = (13 + 8 * k) / 25, q = k / 4;
    const int m = (15 - p + k - q) % 30, n = (4 + k - q) % 7;
    const int d = (19 * a + m) % 30, e = (2 * b + 4 * c + 6 * d + n) % 7;
    if (d == 29 && e == 6) {
        return {y, 4, 19};
    }
    if (d == 28 && e == 6 && (11 * m + 11) % 30 < 19) {
        return {y, 4, 18};
    }
    return 22 + d + e <= 31 ? Day{y, 3, 22 + d + e} : Day{y, 4, d + e - 9};
}

Day VictoriaDay(int year) {
    Day d{year, 5, 24};
    while (WeekdayOf(d) != 1) {
        --d.day;
    }
    return d;
}

constexpr int kSaturday = 6;
constexpr int kSunday = 0;

// Every day the United States set closes in year: the federal holidays and their observed days.
std::set<Day> UsaClosures(int year) {
    std::set<Day> days;
    const auto fixed = [](int y) {
        return std::vector<Day>{{y, 1, 1}, {y, 6, 19}, {y, 7, 4}, {y, 11, 11}, {y, 12, 25}};
    };
    for (const Day& d : fixed(year)) {
        days.insert(d);
    }
    days.insert(NthWeekday(year, 1, 1, 3));  // Martin Luther King Jr. Day
    days.insert(NthWeekday(year, 2, 1, 3));  // Presidents' Day
    days.insert(NthWeekday(year, 5, 1, 5));  // Memorial Day
    days.insert(NthWeekday(year, 9, 1, 1));  // Labor Day
    days.insert(NthWeekday(year, 10, 1, 2)); // Columbus Day
    days.insert(NthWeekday(year, 11, 4, 4)); // Thanksgiving
    // Saturday: the Friday before (New Year's Day of the next year too); Sunday: the Monday after.
    for (int y : {year, year + 1}) {
        for (const Day& d : fixed(y)) {
            const int weekday = WeekdayOf(d);
            const Day observed = weekday == kSaturday ? Shifted(d, -1)
                                 : weekday == kSunday ? Shifted(d, 1)
                                                      : d;
            if (observed.year == year) {
                days.insert(observed);
            }
        }
    }
    return days;
}

// Every day the Canadian set closes in year: the general holidays and their observed days.
std::set<Day> CanadaClosures(int year) {
    const std::vector<Day> fixed = {{year, 1, 1},   {year, 7, 1},   {year, 9, 30},
                                    {year, 11, 11}, {year, 12, 25}, {year, 12, 26}};
    std::set<Day> days(fixed.begin(), fixed.end());
    days.insert(Shifted(Easter(year), -2));  // Good Friday
    days.insert(VictoriaDay(year));          // Victoria Day
    days.insert(NthWeekday(year, 9, 1, 1));  // Labour Day
    days.insert(NthWeekday(year, 10, 1, 2)); // Thanksgiving Day
    // A weekend holiday on the next day that is neither a weekend day, a fixed holiday nor
    // taken by the holiday before it.
    std::set<Day> taken;
    for (const Day& d : fixed) {
        const int weekday = WeekdayOf(d);
        if (weekday != kSaturday && weekday != kSunday) {
            continue;
        }
        Day observed = Shifted(d, 1);
        while (WeekdayOf(observed) == kSaturday || WeekdayOf(observed) == kSunday ||
               std::find(fixed.begin(), fixed.end(), observed) != fixed.end() ||
               taken.count(observed) > 0) {
            observed = Shifted(observed, 1);
        }
        taken.insert(observed);
        days.insert(observed);
    }
    return days;
}

std::vector<std::string> Texts(const std::set<Day>& days) {
    std::vector<std::string> texts;
    for (const Day& d : days) {
        texts.push_back(Ymd(Noon(d.year, d.month, d.day)));
    }
    return texts;
}

class ShippedHolidaySetsTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    }
    // Every day of year the loaded set closes to a course treated all week.
    static std::vector<std::string> SetClosures(int year) {
        const RegimenClass course = MakeCourse("xxxxxxx", 7);
        std::vector<std::string> days;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= LocalDay::DaysInMonth(year, month); ++day) {
                if (GetDayStatus(course, MakeDate(year, month, day)) == 1) {
                    days.push_back(Ymd(Noon(year, month, day)));
                }
            }
        }
        return days;
    }
};

// The sets list their dated entries from 2025 on, and say until when: 25 years ahead at least.
constexpr int kFirstDatedYear = 2025;
constexpr int kLeastLastDatedYear = 2051;

TEST_F(ShippedHolidaySetsTest, EachSetClosesTheDaysOfItsRulesInEveryYearItClaims) {
    const struct {
        const char* set;
        std::set<Day> (*rule)(int);
    } sets[] = {{"USA", UsaClosures}, {"Canada", CanadaClosures}};
    for (const auto& each : sets) {
        SCOPED_TRACE(each.set);
        ASSERT_TRUE(LoadHolidays(each.set));
        const int last = gHolidays.LastDatedYear();
        EXPECT_GE(last, kLeastLastDatedYear);
        EXPECT_EQ(gHolidays.datedUntil, last) << "the set states its last dated year";
        for (int year = kFirstDatedYear; year <= last; ++year) {
            EXPECT_EQ(SetClosures(year), Texts(each.rule(year))) << year;
        }
    }
}

TEST_F(ShippedHolidaySetsTest, TheRulesHereAgreeWithAWallCalendar) {
    // Easter from a printed table: the earliest and latest of these years, and Gauss's two
    // exceptional years nearby (2049: 18 April).
    EXPECT_EQ(Easter(2026), (Day{2026, 4, 5}));
    EXPECT_EQ(Easter(2027), (Day{2027, 3, 28}));
    EXPECT_EQ(Easter(2036), (Day{2036, 4, 13}));
    EXPECT_EQ(Easter(2038), (Day{2038, 4, 25}));
    EXPECT_EQ(Easter(2049), (Day{2049, 4, 18}));
    EXPECT_EQ(Easter(2051), (Day{2051, 4, 2}));
    EXPECT_EQ(VictoriaDay(2036), (Day{2036, 5, 19}));
    EXPECT_EQ(VictoriaDay(2027), (Day{2027, 5, 24})); // 24 May itself, a Monday
    EXPECT_EQ(VictoriaDay(2051), (Day{2051, 5, 22}));
    // Observed days: Sat 1 Jan 2028 on Fri 31 Dec 2027 (US); Sun 25 Dec 2033 on Tue 27 Dec in
    // Canada, Mon 26 being Boxing Day.
    EXPECT_EQ(UsaClosures(2027).count(Day{2027, 12, 31}), 1u);
    EXPECT_EQ(CanadaClosures(2033).count(Day{2033, 12, 27}), 1u);
    EXPECT_EQ(CanadaClosures(2033).count(Day{2033, 12, 26}), 1u);
}

// Courses across the Canadian moving holidays of 2036, the year the earlier set left out, and of
// the last year the set lists: five fractions Monday to Friday each, a day longer for the holiday.
TEST_F(ShippedHolidaySetsTest, CanadaCoursesSkipGoodFridayAndVictoriaDayToTheLastListedYear) {
    ASSERT_TRUE(LoadHolidays("Canada"));
    const struct {
        Day start;
        std::vector<std::string> fractions;
    } cases[] = {
        // Wed 9 Apr 2036: Fri 11 Apr is Good Friday.
        {{2036, 4, 9}, {"2036-04-09", "2036-04-10", "2036-04-14", "2036-04-15", "2036-04-16"}},
        // Fri 16 May 2036: Mon 19 May is Victoria Day.
        {{2036, 5, 16}, {"2036-05-16", "2036-05-20", "2036-05-21", "2036-05-22", "2036-05-23"}},
        // Thu 30 Mar 2051: Fri 31 Mar is Good Friday.
        {{2051, 3, 30}, {"2051-03-30", "2051-04-03", "2051-04-04", "2051-04-05", "2051-04-06"}},
        // Fri 19 May 2051: Mon 22 May is Victoria Day.
        {{2051, 5, 19}, {"2051-05-19", "2051-05-23", "2051-05-24", "2051-05-25", "2051-05-26"}},
    };
    for (const char* zone : {"UTC", "America/Vancouver", "Pacific/Kiritimati"}) {
        const ScopedTimeZone scoped(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.fractions.front());
            RegimenClass course = MakeCourse("-xxxxx-");
            course.startDate = MakeDate(c.start.year, c.start.month, c.start.day);
            course.numFractions = 5;
            EXPECT_EQ(CalcFractionDates(course), 8);
            std::vector<std::string> dates;
            for (int slot = 1; slot <= 5; ++slot) {
                dates.push_back(Ymd(course.fractionDate[slot]));
            }
            EXPECT_EQ(dates, c.fractions);
        }
    }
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
