#pragma once

class RegimenClass;

// Time corrections of a course. treatmentStart is the start of the plan's whole treatment in
// seconds since 1970; a value that is not positive means there is none and both corrections
// are 0. Dates count by their local calendar day, so that a daylight-saving change between two
// dates does not make the days between them a fraction shorter or longer.

// Sets AcutePC from CalcRepopulation, then LateRC from CalcLateRecovery.
void UpdateCourseCorrections(RegimenClass& course, double treatmentStart);
// Gy of acute BED lost to repopulation after the kick-off time Tk.
double CalcRepopulation(const RegimenClass& course, double treatmentStart);
// Share (0 to 1) of the late BED recovered in the break before the next included plan course.
double CalcLateRecovery(const RegimenClass& course, double treatmentStart);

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
SolverTarget LateRecoveryTarget(const RegimenClass& course, double target, bool acute);
// The late BED (Gy) of a course whose uncorrected late BED is `bed`: bed x (1 - LateRC).
double LateRecoveredBED(const RegimenClass& course, double bed);
