#pragma once

struct Plan;
struct Tissue;
struct UserRadionuclide;

// What the results and the plan report say when PlanCorrectionCapped is true.
inline constexpr const char* kRepopulationCappedText =
    "Repopulation correction capped: no BED is taken below 0 Gy";

// What the results list says over its time columns: the repopulation (or repair) share and the
// gap, by the plan's time rules (Repopulation.h).
inline constexpr const char* kPlanCorrectionHint =
    "Repop.: the course's share of the plan's repopulation correction, charged once over the "
    "plan's overall time past the kick-off (Tk days from the first treatment day). Courses that "
    "start on the same day are charged at the largest k among them, from the earliest kick-off "
    "among them, whatever their slots. Repair: the share of the late BED recovered over the "
    "break after the course, for every course that ends as the break begins.";
inline constexpr const char* kPlanGapHint =
    "Gap: days without treatment between the end of the courses that start before this course "
    "and its start; courses that start on the same day share their gap.";

// The evaluation of a plan (state/Plan.h), which every change to it ends in. It sets the plan's
// treatmentStart to 12:00 of its earliest start, then for each of its eight courses, included or
// not, the total dose from the course's other quantities (UpdateTotalDose) and numDays; then the
// gaps and the repopulation and late-recovery corrections by the plan's time rules
// (Repopulation.h: in date order, counted once over the plan's overall time), the acute and late
// BED of every course, and finally the plan's totals. The courses are evaluated under the
// tissue given, an implant of the user's own radionuclide with the half-life of own; the TDF of a
// course takes the gap of its slot in this plan (FractionatedBED.h), so any plan, the program's or
// a copy, is evaluated on its own.
void RecalculatePlanCourses(Plan& plan, const Tissue& tissue, UserRadionuclide own);

// The model part of every change to a plan, in this order: each course's start at 12:00 of its
// day and its length (numDays) from its fractions; the plan's dates (UpdatePlanDates); the
// evaluation (RecalculatePlanCourses) with treatmentEnd at 12:00 of the plan's last treatment
// day and targetAcuteBED equal to the acute total; the plan's dose totals (CalcPlanDoseTotals).
// Writes no view; the equivalent single course derived from the plan is solved after it by the
// change hub (MatchEquivalentCourse).
void RecalculatePlan(Plan& plan, const Tissue& tissue, UserRadionuclide own);
// Gaps, end dates and sequence codes of the eight courses, once per change: only while the
// plan's calendarChanged is set, which it clears.
void UpdatePlanDates(Plan& plan, const Tissue& tissue);
// Noon of the last treatment day of the included, non-simulation courses other than slot skip
// (-1: none), as seconds since 1970; the plan's start when no course counts.
double PlanLastTreatmentDay(const Plan& plan, int skip);
// Every course's end date from its start and length (CourseLastDay: a course of a few hours
// ends on its start day), and the plan's days, from the first start to the last end of the
// counting courses (0 when none counts).
void CalcPlanDays(Plan& plan);
// CalcPlanDays, then the plan's dose, acutePC, lateRC and fractions summed over the included,
// non-simulation courses.
void CalcPlanDoseTotals(Plan& plan);

// Sums AcuteBED, LateBED, AcutePC and LateRC of the included, non-simulation courses into the
// plan's totalAcuteBED, totalLateBED, totalAcutePC and totalLateRC. With the corrections applied
// (BED, repopulation included) the acute total is the courses' uncorrected acute BED less the
// plan's whole repopulation correction, stopping at 0.
void CalcPlanTotals(Plan& plan, const Tissue& tissue, UserRadionuclide own);

// The plan's acute BED before it is stopped at 0: the sum over the counting courses of their
// uncorrected acute BED less their repopulation share while the corrections apply, of their
// acute BED (TDF) otherwise.
double PlanAcuteBEDBeforeCap(const Plan& plan, const Tissue& tissue, UserRadionuclide own);
// Whether a repopulation correction exceeded what it corrects, so that a figure shown stopped at
// 0: the plan's acute total, or the acute BED of any of its courses.
bool PlanCorrectionCapped(const Plan& plan, const Tissue& tissue, UserRadionuclide own);
