#pragma once

#include "base/DateTime.h"
#include "state/LocalDay.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class MyDateClass;
class RegimenClass;

// Treatment status of a date for one course: 1 no treatment (the course's weekday is off, or
// the first matching holiday entry is closed); 0 or 2 (or any other closed code a file holds)
// a treatment day. Reads gHolidays, gPlanHolidays and the course's dayEnabled.
int32_t GetDayStatus(const RegimenClass& course, const DateTime& date);
// The same for a day already converted; it does not take up a time zone change.
int32_t GetDayStatusOfDay(const RegimenClass& course, const LocalDay& day);

// While one lives, GetDayStatusOfDay finds the plan's closed dates (gPlanHolidays) in a sorted
// copy made when it was built instead of walking the list, with the same first-match result, so
// that laying out fractions stays quick under thousands of closed dates. The list must not change
// while it lives. Short lists are walked as before. Built with skipDays false, it hides the plan's
// closed dates altogether while it lives: the week and the clinic's holidays alone decide.
class PlanClosedDatesIndex {
public:
    explicit PlanClosedDatesIndex(bool skipDays = true);
    ~PlanClosedDatesIndex();
    PlanClosedDatesIndex(const PlanClosedDatesIndex&) = delete;
    PlanClosedDatesIndex& operator=(const PlanClosedDatesIndex&) = delete;

    // The closed code of the first specific-date entry for day; nullopt without one.
    std::optional<int32_t> Find(const LocalDay& day) const;

private:
    std::vector<std::pair<int64_t, int32_t>> entries_; // date key, closed code; keys ascending
    const PlanClosedDatesIndex* previous_;
    bool active_ = false;
};

// While one lives, GetDayStatusOfDay looks the clinic's holiday entries (gHolidays) up by the
// day's month instead of walking the whole list: every entry that can match a day names its
// month, and each month keeps its entries in list order, so the first match is the same. The list
// must not change while it lives.
class ClinicHolidaysIndex {
public:
    ClinicHolidaysIndex();
    ~ClinicHolidaysIndex();
    ClinicHolidaysIndex(const ClinicHolidaysIndex&) = delete;
    ClinicHolidaysIndex& operator=(const ClinicHolidaysIndex&) = delete;

    // The entries of month 1 to 12, in list order; none for another month.
    const std::vector<const MyDateClass*>& OfMonth(int32_t month) const;

private:
    std::vector<std::vector<const MyDateClass*>> months_; // index 0 stays empty
    const ClinicHolidaysIndex* previous_;
};

// Calendar code of a date from gHolidays and the clinic's week (the program hands its
// preferences'): the first matching fixed date or weekday rule's closed code (0 without a
// match), plus 3 on a weekday the clinic's week has off.
int32_t GetHolidayCode(const DateTime& date, const std::array<bool, 7>& clinicWeek);

// Names of the clinic's fixed-date and weekday-rule holidays of one month, joined by ", ".
std::string GetMonthHolidayNames(int32_t month, int32_t year);

// Matching of one entry against a day. A fixed date (schedule 0) or a weekday rule (1 to 7),
// after the year gate; a weekday rule's day n of 5 or more means the last one of the month.
bool MatchesHolidayRule(const MyDateClass& entry, const LocalDay& day);
// A specific date (schedule 8): year, month and day all equal; year 0 matches nothing.
bool MatchesSpecificDate(const MyDateClass& entry, const LocalDay& day);
