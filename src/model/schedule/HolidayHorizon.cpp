/*
 * Words the warnings about a plan's dates and its holiday set: that the set's dated entries end
 * before the schedule does, and that courses were laid to other days than they were saved with.
 * For the second, SavedCourseDates::Of has to run before the plan is laid again, and
 * MovedCourseDatesNotice then compares that snapshot with the plan as laid. Times are turned into
 * local days and then into day numbers, so a different hour on the same day is no move. The
 * functions that convert times refresh the time zone before their first conversion.
 */
#include "schedule/HolidayHorizon.h"

#include "base/CivilDays.h"
#include "engine/FractionDates.h"
#include "state/DayStatus.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"
#include "state/MyDateClass.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// The English names of the program's sentences, whatever the locale.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The most closed days one course's line names; more are counted.
constexpr std::size_t kMostDaysNamed = 3;

struct CivilDay {
    int64_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
};

// The inverse of DaysFromCivil.
CivilDay CivilFromDays(int64_t z) {
    // Shifts day 0 from 1 January 1970 to 1 March of year 0. With years starting in March the leap
    // day comes last, and the month lengths follow one formula.
    z += 719468;
    // An era is 400 years, 146097 days. Subtracting 146096 from a negative z makes the division
    // round down instead of towards zero, so doe stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int32_t d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    const int32_t m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year that began before them, hence the added
    // 1. Traced for 1 January 1970: z is 719468, era 4, yoe 369, doy 306 and mp 10, which gives
    // day 1, month 1 and year 369 + 1600 + 1 = 1970.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

int64_t DayNumber(const LocalDay& day) {
    return DaysFromCivil(day.year, day.month, day.day);
}

// 0 Sunday to 6 Saturday; 1 January 1970 was a Thursday.
int WeekdayOf(int64_t dayNumber) {
    // The 7 added after the remainder keeps days before 1970 from giving a negative index; day 0
    // gives 11 % 7 = 4, Thursday.
    return static_cast<int>(((dayNumber % 7) + 7 + 4) % 7);
}

LocalDay LocalDayOf(int64_t dayNumber) {
    const CivilDay civil = CivilFromDays(dayNumber);
    LocalDay day;
    day.year = static_cast<int32_t>(civil.year);
    day.month = civil.month;
    day.day = civil.day;
    // LocalDay counts weekdays from 1 for Sunday, while WeekdayOf here counts from 0; the readers
    // below subtract the 1 again.
    day.weekday = WeekdayOf(dayNumber) + 1;
    return day;
}

std::string DayText(const LocalDay& day) {
    return std::to_string(day.day) + " " + kMonths[(day.month - 1) % 12] + " " +
           std::to_string(day.year);
}

std::string DayWithWeekdayText(const LocalDay& day) {
    return std::string(kWeekdays[(day.weekday - 1) % 7]) + " " + DayText(day);
}

// Whether the set's rules alone close the day: the first specific date that matches decides,
// else the first fixed date or weekday rule, as the schedule decides.
bool SetCloses(const HolidayClass& rules, const LocalDay& day) {
    // Only remembered, not returned at once, because a specific date further down the list still
    // overrides it: a yearly rule closing 25 December yields to a later entry that opens that date
    // in one year.
    const MyDateClass* firstRule = nullptr;
    for (const MyDateClass& entry : rules.dateList) {
        if (MatchesSpecificDate(entry, day)) {
            return entry.enabled == MyDateClass::kClosed;
        }
        if (firstRule == nullptr && MatchesHolidayRule(entry, day)) {
            firstRule = &entry;
        }
    }
    return firstRule != nullptr && firstRule->enabled == MyDateClass::kClosed;
}

bool TreatsOnWeekday(const RegimenClass& course, int weekday) {
    const bool any = std::any_of(course.dayEnabled.begin(), course.dayEnabled.begin() + 7,
                                 [](bool on) { return on; });
    // A week with no day enabled counts as treating on every day, so its closed days are still
    // found.
    return !any || course.dayEnabled[static_cast<std::size_t>(weekday)];
}

// The days between first and last (day numbers) on which the course treats by its week and the
// set closes.
std::vector<LocalDay> ClosedDays(const RegimenClass& course, const HolidayClass& rules,
                                 int64_t first, int64_t last) {
    std::vector<LocalDay> days;
    // A span longer than any course is no saved course's.
    last = std::min(last, first + kMaxCourseSpanDays);
    // Both ends are included, and a last before first gives an empty list. The bound above keeps a
    // damaged saved date from making this loop run for a very long time.
    for (int64_t n = first; n <= last; ++n) {
        const LocalDay day = LocalDayOf(n);
        if (TreatsOnWeekday(course, day.weekday - 1) && SetCloses(rules, day)) {
            days.push_back(day);
        }
    }
    return days;
}

// Two days read "a and b", three "a, b and c", and five "a, b, c and 2 more days". The last name
// is joined by "and" only when no count follows it.
std::string JoinedDays(const std::vector<LocalDay>& days) {
    std::string text;
    const std::size_t named = std::min(days.size(), kMostDaysNamed);
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) {
            text += (i + 1 == named && named == days.size()) ? " and " : ", ";
        }
        text += DayText(days[i]);
    }
    if (days.size() > named) {
        text += " and " + std::to_string(days.size() - named) + " more days";
    }
    return text;
}

} // namespace

std::string HolidayHorizonWarning(const std::string& setName, const HolidayClass& rules,
                                  int32_t lastYearReached) {
    const int32_t last = rules.LastDatedYear();
    // A last year of 0 or less stands for a set without dated entries, which has no horizon to
    // pass. Reaching exactly the last dated year is still covered.
    if (last <= 0 || lastYearReached <= last) {
        return {};
    }
    return "The holiday set " + setName + " lists its moving holidays only until " +
           std::to_string(last) + ": days after that may be laid on holidays.";
}

int32_t LastYearOfCourses(const Plan& plan) {
    LocalDay::RefreshTimeZone();
    int32_t latest = 0;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& course = plan.courses[static_cast<std::size_t>(slot)];
        if (!course.include) {
            continue;
        }
        latest = std::max(latest, LocalDay::Of(course.endDate.SecondsFrom1970()).year);
        const int32_t lastSlot = LastDateSlot(course);
        // Searched from the back, so the first dated slot met is the last one in the list; a 0 is
        // a slot without a date. Slot 0 is not read. The end date has been counted already, so a
        // course without dated fractions still contributes its year.
        for (int32_t s = lastSlot; s >= 1; --s) {
            const double t = course.fractionDate[static_cast<std::size_t>(s)];
            if (t != 0) {
                latest = std::max(latest, LocalDay::Of(t).year);
                break;
            }
        }
    }
    return latest;
}

SavedCourseDates SavedCourseDates::Of(const Plan& plan) {
    LocalDay::RefreshTimeZone();
    SavedCourseDates saved;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const RegimenClass& course = plan.courses[static_cast<std::size_t>(slot)];
        const double start = course.startDate.SecondsFrom1970();
        const double end = course.endDate.SecondsFrom1970();
        // Laid, the end is the last of the course's days (CourseLastDay).
        const bool laid = DayNumber(LocalDay::Of(end)) ==
                          DayNumber(LocalDay::Of(start)) + CourseDaysShown(course) - 1;
        // Every slot is stored, included or not, so that the index stays the slot number. As an
        // example of laid, a course starting on 1 June with 5 days shown has to end on 5 June; any
        // other end leaves laid false, and the notice then passes over the course.
        saved.courses[static_cast<std::size_t>(slot)] = {course.include, start, end, laid};
    }
    return saved;
}

std::string MovedCourseDatesNotice(const SavedCourseDates& saved, const Plan& laid,
                                   const std::string& setName, const HolidayClass& rules) {
    LocalDay::RefreshTimeZone();
    std::string notice;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        const SavedCourseDates::Course& was = saved.courses[static_cast<std::size_t>(slot)];
        const RegimenClass& course = laid.courses[static_cast<std::size_t>(slot)];
        // A course is compared only when it was included and laid at saving and is still included;
        // otherwise there is no pair of dates to set against each other.
        if (!was.include || !was.laid || !course.include) {
            continue;
        }
        const LocalDay savedStart = LocalDay::Of(was.start);
        const LocalDay savedEnd = LocalDay::Of(was.end);
        const LocalDay start = LocalDay::Of(course.startDate.SecondsFrom1970());
        const LocalDay end = LocalDay::Of(course.endDate.SecondsFrom1970());
        const bool startMoved = DayNumber(start) != DayNumber(savedStart);
        const bool endMoved = DayNumber(end) != DayNumber(savedEnd);
        if (!startMoved && !endMoved) {
            continue;
        }
        std::string line = "Course #" + std::to_string(slot + 1) + " now ";
        if (startMoved) {
            line +=
                "starts " + DayWithWeekdayText(start) + ", not " + DayWithWeekdayText(savedStart);
            line += endMoved ? ", and " : "";
        }
        if (endMoved) {
            line += "ends " + DayWithWeekdayText(end) + ", not " + DayWithWeekdayText(savedEnd);
        }
        const std::string set = "the holiday set " + setName;
        // Takes the saved span but the course's present weekdays and the set's present rules: a
        // closure inside the old span is what can push the end later.
        const std::vector<LocalDay> closed =
            ClosedDays(course, rules, DayNumber(savedStart), DayNumber(savedEnd));
        // Closed days are named as the cause only when the start stands, the end is later and such
        // a day was found. A moved start, or a later end without a closed day in the span, falls
        // through to the general wording in the last branch.
        if (!startMoved && DayNumber(end) > DayNumber(savedEnd) && !closed.empty()) {
            line += ": " + set + " closes " + JoinedDays(closed) + ".";
        } else if (!startMoved && DayNumber(end) < DayNumber(savedEnd)) {
            line += ": " + set + " now keeps open a day it closed when the plan was saved.";
        } else {
            line += ": its days are laid under " + set + " as it is now.";
        }
        notice += (notice.empty() ? "" : "\n") + line;
    }
    if (notice.empty()) {
        // Returned before the closing sentence is added, so an empty string reliably means that
        // nothing moved.
        return notice;
    }
    return notice + "\nThe plan is marked changed: save it to keep the new dates.";
}
