#pragma once

#include "base/DateTime.h"

#include <cstdint>

// The plan's skip days in gPlanHolidays: single dates on which no course of the plan is treated.

// Closes (closed true) or reopens one date. Closing a date already closed adds nothing;
// reopening removes the last matching entry only.
void SetUserHoliday(int32_t year, int32_t month, int32_t day, bool closed);
// True when a skip day (schedule 8) holds the date's month and day, in its year or with year 0.
bool IsPlanHoliday(const DateTime& date);
// Removes every skip day.
void ClearPlanHolidays();
