#pragma once

// The plan recalculation that every change to the plan ends in. It sets gTreatmentStart to
// 12:00 of the earliest start of the plan, then for each of the eight plan courses in slot
// order, included or not, sets the total dose from the course's other quantities
// (UpdateTotalDose), updates numDays, the repopulation and late-recovery corrections
// (from the treatment start for an included course, from its own start otherwise) and the
// acute and late BED, and finally the plan totals.
void RecalculatePlanCourses();

// Sums AcuteBED, LateBED, AcutePC and LateRC of the included, non-simulation plan courses into
// gTotalAcuteBED, gTotalLateBED, gTotalAcutePC and gTotalLateRC.
void CalcPlanTotals();
