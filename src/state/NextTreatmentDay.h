#pragma once

#include "base/DateTime.h"

#include <cstdint>
#include <optional>

class RegimenClass;

// One day step of the schedule: the model's day.
inline constexpr double kScheduleSecondsPerDay = kSecondsPerDay;

// A search for a treatment day examines at most ten years of days; past that the week and the
// holidays leave no day open and the search gives up.
inline constexpr int32_t kMaxTreatmentDaySearch = 3653;

// The next date after date (seconds since 1970) on which the course is treated with
// daysPerWeek treatment days a week, under its weekday mask and the holiday lists: date plus a
// whole number (at least 1) of day steps. Nothing when no day within ten years qualifies.
// daysPerWeek of 0 or below counts as 5, above 7 as 7.
std::optional<double> FindNextTreatmentDay(const RegimenClass& course, double date,
                                           int32_t daysPerWeek);

// FindNextTreatmentDay after taking up a change of the time zone; 0 (no date) when no
// treatment day can be found.
double GetNextTreatmentDay(const RegimenClass& course, double date, int32_t daysPerWeek);
