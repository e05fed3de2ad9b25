#include "state/NextTreatmentDay.h"

#include "state/DayStatus.h"
#include "state/LocalDay.h"
#include "state/RegimenClass.h"

#include <cmath>

namespace {

constexpr int32_t kSunday = 1;
constexpr int32_t kMonday = 2;
constexpr int32_t kFriday = 6;
constexpr int32_t kSaturday = 7;

bool IsMondayToFriday(int32_t weekday) {
    return weekday >= kMonday && weekday <= kFriday;
}

// Steps from the current date one day at a time and returns the first day that passes both
// the weekday test and the day status.
template <typename WeekdayTest>
std::optional<double> Search(const RegimenClass& course, double current, WeekdayTest passes) {
    for (int32_t step = 0; step < kMaxTreatmentDaySearch; ++step) {
        current += kScheduleSecondsPerDay;
        const LocalDay day = LocalDay::Of(current);
        if (passes(day.weekday) && GetDayStatusOfDay(course, day) != 1) {
            return current;
        }
    }
    return std::nullopt;
}

std::optional<double> OpenDaySearch(const RegimenClass& course, double current) {
    return Search(course, current, [](int32_t) { return true; });
}

std::optional<double> WeekdaySearch(const RegimenClass& course, double current) {
    return Search(course, current, IsMondayToFriday);
}

// Jumps by days; an open landing day is the result, a closed one continues Monday to Friday.
std::optional<double> JumpThenWeekdaySearch(const RegimenClass& course, double current,
                                            int32_t days) {
    const double candidate = current + days * kScheduleSecondsPerDay;
    if (GetDayStatusOfDay(course, LocalDay::Of(candidate)) != 1) {
        return candidate;
    }
    return WeekdaySearch(course, candidate);
}

// Days to jump from Monday to Friday (rows) for 2, 3 and 4 treatment days a week (columns).
constexpr int32_t kWeekdayJumps[5][3] = {
    {3, 2, 1}, // Monday
    {3, 2, 1}, // Tuesday
    {2, 2, 1}, // Wednesday
    {4, 4, 4}, // Thursday
    {4, 3, 3}, // Friday
};

std::optional<double> WeekdayTable(const RegimenClass& course, double date, int32_t k) {
    const int32_t weekday = LocalDay::Of(date).weekday;
    if (weekday == kSaturday || weekday == kSunday) {
        return WeekdaySearch(course, date);
    }
    return JumpThenWeekdaySearch(course, date, kWeekdayJumps[weekday - kMonday][k - 2]);
}

} // namespace

std::optional<double> FindNextTreatmentDay(const RegimenClass& course, double date,
                                           int32_t daysPerWeek) {
    if (!std::isfinite(date)) {
        return std::nullopt;
    }
    const int32_t k = daysPerWeek <= 0 ? 5 : (daysPerWeek > 7 ? 7 : daysPerWeek);
    const int32_t enabled = course.numEnabledDays <= 0 ? 7 : course.numEnabledDays;

    // A course that treats on no more weekdays than k is treated on every open day.
    if (enabled <= k || k == 7) {
        return OpenDaySearch(course, date);
    }
    switch (k) {
    case 1:
        return JumpThenWeekdaySearch(course, date, 7);
    case 2:
        if (enabled <= 4) {
            const int32_t first = course.FirstEnabledDay() + 1;
            const int32_t last = course.LastEnabledDay() + 1;
            return Search(course, date, [first, last](int32_t weekday) {
                return weekday == first || weekday == last;
            });
        }
        return WeekdayTable(course, date, k);
    case 3:
    case 4:
        return WeekdayTable(course, date, k);
    case 5:
        if (enabled == 6 && course.FirstDisabledDay() != 0) {
            const int32_t skipped = course.FirstDisabledDay() + 1;
            return Search(course, date, [skipped](int32_t weekday) {
                return weekday != kSunday && weekday != skipped;
            });
        }
        return WeekdaySearch(course, date);
    default: // 6, with all seven weekdays enabled
        return Search(course, date, [](int32_t weekday) { return weekday != kSunday; });
    }
}

double GetNextTreatmentDay(const RegimenClass& course, double date, int32_t daysPerWeek) {
    LocalDay::RefreshTimeZone();
    return FindNextTreatmentDay(course, date, daysPerWeek).value_or(0.0);
}
