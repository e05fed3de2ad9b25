#pragma once

// The equivalent single course: one course of a chosen modality whose BED for the endpoint in
// use (or TDF under the TDF model) equals the plan's total or a typed target. The
// user fixes the modality, fractions or implants, time per implant, radionuclide, RBE, week,
// start and isodose percentages; the solver finds the one dose quantity the modality leaves
// free (dose per fraction, dose per implant, or a permanent implant's initial dose rate),
// derives the total dose and stores the result. The program's equivalent course (gESCCourse) is
// solved after every change of the plan whether or not the calculator's window exists, so the
// stored course is always the solved one; the change hub calls the solver
// (SolveEquivalentCourse, hub/PlanNeighbours.h).
//
// Everything here works on the course, tissue and plan it is given: acute selects the endpoint
// in use (the acute or late reactions), the plan gives the totals a course that matches the plan
// aims at and the earliest start an automatic start takes.
//
// Doses in cGy, dose rates in cGy per hour, times in hours, BED in Gy.

#include "state/RegimenClass.h"

#include <cstdint>
#include <optional>
#include <string>

class PresetClass;
class RegimenClass;
struct Plan;
struct Tissue;
struct UserRadionuclide;

// The target of the course: the plan's total for the endpoint in use while it matches the plan
// (matchTR), else its typed targetBED.
double EquivalentCourseTarget(const RegimenClass& course, const Plan& plan, bool acute);

// Solves the course in place for its target, under the tissue and with the user's own
// radionuclide, outside the plan's slots.
// Closed form, no search: a fixed number of engine calls. The stored BED of the endpoint in use
// (or TDF) equals the target whenever the target can be reached with a dose of 0 or more; the
// acute BED loses the repopulation correction, the late BED keeps (1 - LateRC) of itself, as
// the plan's own courses do (the late recovery looks at the plan's courses for the next one).
void CalcAltRegimen(RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                    const Plan& plan, bool acute);

// Gives the equivalent course a new modality by the plan's rule (ApplyCourseType: the RBE of the
// modality, Ir-192 in place of a permanent seed for HDR and LDR). The calculator holds an
// implant's time and solves its dose, so the course keeps the time it has (the time lock); a
// course without one takes the time of its dose at its dose rate.
void SetEquivalentCourseType(RegimenClass& course, CourseType type, UserRadionuclide own);

// The modality a preset's modality text names ("EBRT", "SBRT", "SRS", "HDR", "LDR", "Perm", in
// any letter case), if the calculator knows it.
std::optional<CourseType> PresetCourseType(const std::string& modality);

// Copies a preset into the course: its name, modality (SetEquivalentCourseType), radionuclide
// (the one the preset names, with the modality's RBE for it), fractions, BID, RBE and
// percentages where the preset holds them (a value of 0 or less is not taken), and for an LDR
// course with a dose rate the implant time that gives that dose rate. The course is solved
// afterwards by the caller. The implant time is found as FindImplantTime finds it.
void InstallPresetData(RegimenClass& course, const PresetClass& preset, const Tissue& tissue,
                       UserRadionuclide own, const Plan& plan, bool acute);

// The implant time (hours) at which the course, solved for its target, delivers its dose per
// implant at `doseRate` cGy per hour: a coarse search in steps of 1 h, then a fine one in
// steps of 0.017 h, each of at most 10000 steps, then the dose of the last step divided by the
// dose rate. Kept within the time field's limits (0 to kMaxImplantHours). The course holds the
// time found (the one returned) when the search ends. 0 for a dose rate that is not positive,
// and the course's time is then left alone.
double FindImplantTime(RegimenClass& course, double doseRate, const Tissue& tissue,
                       UserRadionuclide own, const Plan& plan, bool acute);
inline constexpr double kMaxImplantHours = 9999;
