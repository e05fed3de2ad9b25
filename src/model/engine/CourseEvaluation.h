#pragma once

class RegimenClass;
struct Plan;
struct Tissue;
struct UserRadionuclide;

// Each function evaluates under a tissue model, with the user's own radionuclide (own, the
// half-life of a course of code 999), and with the plan whose slot gap the TDF of a
// plan course counts (FractionatedBED.h).

// Sets the course's AcuteBED and LateBED (TDF factors under the TDF model) by its modality,
// then, under BED with repopulation included, subtracts AcutePC from the acute value (stopping
// at 0: a correction never makes a BED negative) and scales the late value by 1 - LateRC. A
// course of an unknown type is left as it is.
void CalcCourseBEDs(RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                    const Plan& plan);

// The course's acute and late BED (TDF) by its modality, before any time correction; false, and
// both 0, for a type the program does not know.
bool CourseBEDsBeforeCorrections(const RegimenClass& course, const Tissue& tissue,
                                 UserRadionuclide own, const Plan& plan, double& acute,
                                 double& late);
// Whether the time corrections apply: BED model with repopulation included.
bool CorrectionsApplied(const Tissue& tissue);
// Whether the course's repopulation correction exceeds its acute BED, so that the acute BED
// shown stops at 0.
bool AcuteCorrectionCapped(const RegimenClass& course, const Tissue& tissue, UserRadionuclide own,
                           const Plan& plan);
