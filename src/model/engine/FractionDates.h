#pragma once

#include "state/RegimenClass.h"

#include <cstdint>

struct Plan;

// Lays the course's fractions on dates from its startDate onward (the start date is always the
// first fraction date) into fractionDate slots 1 to kMaxFractions, two slots per date when BID, and
// returns the calendar days from the first to the last fraction date, both counted. A
// TxDaysPerWk below 1 is set to 5 first.
// The plan's skip days (gPlanHolidays) count for an included course only: a course left out of the
// plan keeps the dates its week and the clinic's holidays give it.
// When no treatment day can be found for a fraction (the week and the holidays leave none open
// within ten years) or the course would span more than kMaxCourseSpanDays, the course is left
// unscheduled: every slot 0 to kMaxFractions holds 0 and the result is 1.
// A course laid before from the same start, fractions, week, holidays and time zone gets the
// dates it got then without laying them again.
int32_t CalcFractionDates(RegimenClass& course);
// Lays the days an implant (LDR or Perm) irradiates, from its startDate and its numDays, into
// fractionDate slots 1 onward, one slot per day in date order, every other slot 0: a permanent
// implant every day of its numDays from its start; an LDR course each day one of its implants is
// in, implant i (from 0) put in i x (time / 24 + Tgap) days after the start and left in for
// time / 24 days (its own day at least), within the course's numDays. A course of any other
// modality is left as it is. At most kMaxFractions days are kept.
void LayImplantDates(RegimenClass& course);
// The last fractionDate slot that holds a date of the course: for an implant the days laid by
// LayImplantDates, for every other modality its fraction count, 0 to kMaxFractions.
int32_t LastDateSlot(const RegimenClass& course);

// The calendar days a course spans as its lists and pages show them, its first and last day
// both counted: numDays, or 1 for a course that starts and ends on one day with a numDays of 0
// (an implant of a few hours, whose overall time in the biology stays 0).
int32_t CourseDaysShown(const RegimenClass& course);
// Seconds since 1970 of 12:00 of the course's last day: its start plus CourseDaysShown - 1 days,
// so a course of a few hours ends on the day it starts, never the day before.
double CourseLastDay(const RegimenClass& course);

// How many times fraction dates were laid rather than found laid, since the program started.
int64_t FractionDateLayings();

// While one lives, CalcFractionDates takes the clinic's holidays and the plan's closed dates
// (gHolidays, gPlanHolidays) as they were when the first was made, rather than comparing both
// lists with the ones it saw last for every course. An operation that lays the dates of many
// courses and changes neither list (a plan's whole evaluation) holds one; neither list may change
// while one lives.
class HolidaysHeld {
public:
    HolidaysHeld();
    ~HolidaysHeld();
    HolidaysHeld(const HolidaysHeld&) = delete;
    HolidaysHeld& operator=(const HolidaysHeld&) = delete;
};

// Stores the number of treatment days per week unchanged.
void SetTxDaysPerWk(RegimenClass& course, int32_t daysPerWeek);
// The days a week the course treats on, as its fractions are laid: its treatment days per week
// (1 to 7; none set counts as 5), but never more than the weekdays it has ticked.
int32_t TreatedDaysPerWeek(const RegimenClass& course);

// Seconds since 1970 of 12:00 on the earliest startDate of the plan's courses (slots 0 to 7,
// leaving out slot `index`; -1 leaves out none) that are included and neither a
// simulation nor complete; when there is none, of the courses that are neither, included or
// not; when there is none either, of today.
double GetEarliestStart(const Plan& plan, int64_t index);
