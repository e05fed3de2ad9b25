#pragma once

// The course calendar's scheduling rules, without the window: starting a course on a clicked
// day, moving a start forward to a treatment day, laying the plan's courses one after another,
// the treatment-week edits of one course and the steps of its fraction count. Every search for a
// treatment day is bounded (kMaxTreatmentDaySearch days); when none is found the start date is
// left as it was and the caller tells the user.

#include "base/DateTime.h"
#include "state/RegimenClass.h"

#include <array>
#include <cstdint>
#include <vector>

struct UserRadionuclide;

// Moves the course's startDate forward one local day at a time, keeping its time of day (noon),
// while the course cannot be treated on it (GetDayStatus 1). A start that is already a
// treatment day stays. False, with the start as it was, when no treatment day comes within
// kMaxTreatmentDaySearch days.
bool ValidateStartDate(RegimenClass& course);

// A plain click on a day: the course starts at 12:00 of that local day, moved forward to a
// treatment day, and its fractions are laid again from there (numDays is left to the plan's
// recalculation). False when no treatment day follows: the course keeps its start and dates.
bool StartCourseOnDay(RegimenClass& course, const DateTime& day);

// Whether a plan course takes part in automatic sequencing: included and not a simulation.
bool TakesPartInSequence(const RegimenClass& course);

// Lays the participating courses of slots 0 to 7 one after another in slot order. The first
// keeps its start and day count; each later one starts on the first treatment day after the
// previous participant's last day (CourseLastDay: start + numDays - 1, the start day itself for
// a course of a few hours), found with the previous course's days per week raised to at least
// 5, at 12:00, and is laid as the plan lays it (UpdateNumDays: an implant over its whole life, a
// permanent one of the user's own radionuclide by own's half-life, the other modalities by their
// fractions; numDays stored). Courses that do not take part keep their dates and are passed over.
// Returns the slots (0 to 7) for which no treatment day was found; each keeps its dates and still
// serves as the previous course of the next one.
std::vector<int32_t> AutoSequenceCourses(std::array<RegimenClass, 9>& courses,
                                         UserRadionuclide own);

// The days-per-week popup: TxDaysPerWk becomes days (bounded to 1 to 7) and the fractions are
// laid again from the present start, numDays stored. The enabled weekdays stay.
void ApplyDaysPerWeek(RegimenClass& course, int32_t days);
// One weekday box (0 Sunday to 6 Saturday) set to the box's new state; a week left empty takes
// standardWeek's weekdays (the program hands its preferences'). Days per week stay. Out of range
// days change nothing.
void SetTreatmentWeekday(RegimenClass& course, int32_t day, bool enabled,
                         const std::array<bool, 7>& standardWeek);
// "BID": twice-daily delivery on or off and the fractions laid again, numDays stored.
void SetTwiceDaily(RegimenClass& course, bool twiceDaily);

// One click of the fraction arrows: 1, or 5 with the Control key, down to 0 and up to
// kMaxFractions at most.
int32_t SteppedFractionCount(int32_t count, bool up, bool controlKey);
