/*
 * Adds, removes and looks up single closed dates in the shared gPlanHolidays list. Only entries
 * with the specific-date schedule are touched, so other kinds of rule in the list survive even
 * ClearPlanHolidays. Both functions that change the list set numDays to its new size, and any
 * further code that edits dateList has to do the same.
 */
#include "schedule/PlanHolidays.h"

#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"

#include <algorithm>
#include <optional>

void SetUserHoliday(int32_t year, int32_t month, int32_t day, bool closed) {
    std::vector<MyDateClass>& list = gPlanHolidays.dateList;
    std::optional<std::size_t> lastMatch;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const MyDateClass& entry = list[i];
        if (entry.schedule == MyDateClass::kSpecificDate && entry.year == year &&
            entry.month == month && entry.day == day) {
            // The search goes on to the end so that the last match wins. The year has to be equal
            // here: an entry with year 0, which IsPlanHoliday accepts for every year, is not found
            // when a real year is passed.
            lastMatch = i;
        }
    }
    if (closed && !lastMatch) {
        MyDateClass entry;
        entry.year = year;
        entry.month = month;
        entry.day = day;
        entry.schedule = MyDateClass::kSpecificDate;
        entry.enabled = MyDateClass::kClosed;
        entry.name = "unknown";
        entry.comment = "user defined";
        list.push_back(entry);
    } else if (!closed && lastMatch) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*lastMatch));
    }
    gPlanHolidays.numDays = static_cast<int32_t>(list.size());
}

bool IsPlanHoliday(const DateTime& date) {
    LocalDay::RefreshTimeZone();
    const LocalDay day = LocalDay::Of(date.SecondsFrom1970());
    return std::any_of(gPlanHolidays.dateList.begin(), gPlanHolidays.dateList.end(),
                       [&day](const MyDateClass& entry) {
                           return (entry.year == 0 || entry.year == day.year) &&
                                  entry.schedule == MyDateClass::kSpecificDate &&
                                  entry.month == day.month && entry.day == day.day;
                       });
}

void ClearPlanHolidays() {
    std::erase_if(gPlanHolidays.dateList, [](const MyDateClass& entry) {
        return entry.schedule == MyDateClass::kSpecificDate;
    });
    gPlanHolidays.numDays = static_cast<int32_t>(gPlanHolidays.dateList.size());
}
