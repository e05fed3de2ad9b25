#pragma once

#include <cstdint>

class RegimenClass;
struct Plan;
struct Tissue;

// Time corrections of a course. treatmentStart is the start of the plan's whole treatment in
// seconds since 1970; a value that is not positive means there is none and both corrections
// are 0. Dates count by their local calendar day, so that a daylight-saving change between two
// dates does not make the days between them a fraction shorter or longer. The overall time and
// the rate follow a tissue model (includeRepopulation, useK); the late recovery looks at the
// courses of a plan for the next one.

// Sets AcutePC from CalcRepopulation under the tissue, then LateRC from CalcLateRecovery in the
// plan.
void UpdateCourseCorrections(RegimenClass& course, double treatmentStart, const Tissue& tissue,
                             const Plan& plan);
// Gy of acute BED lost to repopulation after the kick-off time Tk.
double CalcRepopulation(const RegimenClass& course, double treatmentStart, const Tissue& tissue);
// Share (0 to 1) of the late BED recovered in the break before the next plan course that counts
// (included, not a simulation: the plan's own rule).
double CalcLateRecovery(const RegimenClass& course, double treatmentStart, const Plan& plan);

// The plan's time rules, over the eight courses of a plan (state/Plan.h). The courses that count in
// the plan (included, not simulations) are taken in date order, by first treatment day and then by
// slot; an included simulation is placed among them as if it counted, without changing theirs.
// The treatment that precedes a course in time is that of the courses that start strictly before
// it, ending with the last of them to end; courses that start on the same day are beside one
// another, none before the other. Slots make no difference to any total: the same courses in
// other slots give the same totals, ties of start or end included.

// Sets the gap of every plan course: the whole days without treatment between the end of the
// treatment that precedes the course in time (the latest start + numDays of the courses that
// start before it) and its start; 0 for a course of the first treatment day and for a course
// left out.
void UpdatePlanGaps(Plan& plan, const Tissue& tissue);
// Sets AcutePC and LateRC of every plan course.
//
// An included course's AcutePC is its share (Gy) of the plan's repopulation correction. The
// plan's overall time runs from its first treatment day to the end of the latest course (start
// + T of GetElapsedDays); each day of it beyond the kick-off (the plan's first treatment day +
// Tk; nothing counts without a treatment start above 0) is charged once, at the rate of the
// course whose stretch it falls in: a course's stretch runs from the end of the courses before it
// (its own start for the first) to its own end. Courses that start on the same day share one
// stretch, to the last of their ends: it is charged at the largest rate among them (k, or 0.693
// / (Alpha x Tpot) without the tissue's useK) from the earliest kick-off among them (the smallest
// Tk), and it is the share of the one that ends last (then of the larger rate, the smaller Tk, the
// lower slot). The shares of the counting courses sum to the plan's correction; a course that ends
// within an earlier one, or within one that starts on its day, has none. A plan of one course
// gets the correction of CalcRepopulation.
//
// Its LateRC is the share (0 to 1) of its late BED recovered in the break after it: the gap of
// the first course that starts after a break and whose preceding treatment ends with the course.
// Every course that ends on the day the break begins recovers over it; 0 when another course
// runs on past its end, when it is the last, or when its late repair is off.
//
// A course left out of the plan is a course of its own from its own start (repopulation by
// CalcRepopulation, no late recovery, since no other course follows it).
void UpdatePlanCorrections(Plan& plan, double treatmentStart, const Tissue& tissue);
// UpdatePlanGaps, then UpdatePlanCorrections, from one reading of the plan's dates.
void UpdatePlanTimeRules(Plan& plan, double treatmentStart, const Tissue& tissue);
// The whole days of the break that the plan course in slot recovers over by the rule above,
// whether or not its late repair is on: LateRC is LateRepair x these days / 365.25, kept within 0
// to 1. 0 for a course left out, the last course, or one that another course runs on past.
int32_t LateRecoveryBreakDays(const Plan& plan, int32_t slot, const Tissue& tissue);

// What a solver is given so that the course it solves, once its time corrections are applied as
// the plan applies them (CalcCourseBEDs), has `target` as its BED. The solvers add the
// correction to the target themselves while repopulation is included: on the acute side that
// correction is AcutePC (Gy). The late BED is not lowered by a dose but scaled by 1 - LateRC (a
// fraction from 0 to 1), so there the solver aims at target / (1 - LateRC) with no correction; a
// course that keeps nothing (LateRC 1 or more) gets a target of 0. The equivalent single course,
// the makeup course and the graphs all solve through this one rule.
struct SolverTarget {
    double target;
    double correction;
};
SolverTarget LateRecoveryTarget(const RegimenClass& course, double target, bool acute,
                                const Tissue& tissue);
// The late BED (Gy) of a course whose uncorrected late BED is `bed`: bed x (1 - LateRC).
double LateRecoveredBED(const RegimenClass& course, double bed);
