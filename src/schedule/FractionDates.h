#pragma once

#include <cstdint>

class RegimenClass;

// A course never spans more than a hundred years: fractions past that leave it unscheduled.
inline constexpr int32_t kMaxCourseSpanDays = 36525;

// Lays the course's fractions on dates from its startDate onward (the start date is always the
// first fraction date) into fractionDate slots 1 to kMaxFractions, two slots per date when BID, and
// returns the calendar days from the first to the last fraction date, both counted. A
// TxDaysPerWk below 1 is set to 5 first.
// When no treatment day can be found for a fraction (the week and the holidays leave none open
// within ten years) or the course would span more than kMaxCourseSpanDays, the course is left
// unscheduled: every slot 0 to kMaxFractions holds 0 and the result is 1.
// A course laid before from the same start, fractions, week, holidays and time zone gets the
// dates it got then without laying them again.
int32_t CalcFractionDates(RegimenClass& course);
// How many times fraction dates were laid rather than found laid, since the program started.
int64_t FractionDateLayings();

// Stores the number of treatment days per week unchanged.
void SetTxDaysPerWk(RegimenClass& course, int32_t daysPerWeek);

// Seconds since 1970 of 12:00 on the earliest startDate of the plan courses (gCourses slots 0
// to 7, leaving out slot `index`; -1 leaves out none) that are included and neither a
// simulation nor complete; when there is none, of the courses that are neither, included or
// not; when there is none either, of today.
double GetEarliestStart(int64_t index);
