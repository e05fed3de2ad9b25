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
