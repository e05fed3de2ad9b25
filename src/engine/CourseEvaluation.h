#pragma once

class RegimenClass;

// Sets the course's AcuteBED and LateBED (TDF factors under the TDF model) by its modality,
// then, under BED with repopulation included, subtracts AcutePC from the acute value and scales
// the late value by 1 - LateRC. A course of an unknown type is left as it is.
void CalcCourseBEDs(RegimenClass& course);
